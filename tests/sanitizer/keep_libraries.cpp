// Linked into the programs of the sanitizer build only. The libraries that
// the window opens on the way (X, GL drivers) are never unloaded, so that a
// leak report at exit can still name the library a leak comes from, and the
// suppressions can match it by that name, rather than "<unknown module>".
extern "C" int dlclose(void*)
{
    return 0;
}
