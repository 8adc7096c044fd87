"""The Debian package, made by cpack from a build: what it holds, what
lintian says of it, and both programs run from it once unpacked.

    python3 tests/package/test_package.py BUILD_DIR
"""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.dom.minidom

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from support import clean_env, pictures_in, png_header, read_png  # noqa: E402

BUILD = None
PROGRAMS = ("prismo", "vgaprism")
# Each program in the build, to compare the packaged one with.
BUILT = {"prismo": "full/prismo", "vgaprism": "vga/vgaprism"}

# Every file in the package, with its mode; folders are 0755.
FILES = {
    "usr/games/prismo": 0o755,
    "usr/games/vgaprism": 0o755,
    "usr/share/man/man6/prismo.6.gz": 0o644,
    "usr/share/man/man6/vgaprism.6.gz": 0o644,
    "usr/share/applications/prismo.desktop": 0o644,
    "usr/share/applications/vgaprism.desktop": 0o644,
    "usr/share/icons/hicolor/128x128/apps/prismo.png": 0o644,
    "usr/share/icons/hicolor/128x128/apps/vgaprism.png": 0o644,
    "usr/share/xscreensaver/config/prismo.xml": 0o644,
    "usr/share/xscreensaver/config/vgaprism.xml": 0o644,
    "usr/share/doc/prismo/copyright": 0o644,
    "usr/share/doc/prismo/changelog.gz": 0o644,
}

def mode_of(text):
    """0o755 from drwxr-xr-x."""
    mode = 0
    for i in range(1, 10):
        mode = mode * 2 + (text[i] != "-")
    return mode


def cache_value(name):
    with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    raise AssertionError("%s not in %s/CMakeCache.txt" % (name, BUILD))


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **options)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="prismo-package-")
        # Made with a umask that leaves folders group-writable, as many
        # users' is: the package's folders must still be 0755.
        old = os.umask(0o002)
        try:
            done = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B",
                        cls.work])
        finally:
            os.umask(old)
        if done.returncode != 0:
            shutil.rmtree(cls.work, True)
            raise AssertionError("cpack failed:\n" + done.stdout + done.stderr)
        cls.version = cache_value("CMAKE_PROJECT_VERSION")
        cls.arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.deb = os.path.join(cls.work, "prismo_%s_%s.deb" % (cls.version, cls.arch))
        assert os.path.isfile(cls.deb), "no %s; cpack said:\n%s" % (cls.deb, done.stdout)
        cls.root = os.path.join(cls.work, "unpacked")
        subprocess.run(["dpkg", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()

    def unpacked(self, path):
        return os.path.join(self.root, path)

    def test_contents_owners_and_modes(self):
        listing = run(["dpkg-deb", "-c", self.deb]).stdout.splitlines()
        files, folders = {}, set()
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            path = path[2:].rstrip("/")  # "./usr/games/" as "usr/games"
            self.assertEqual(owner, "root/root", path)
            self.assertNotIn("usr/local", path)
            self.assertNotIn(SOURCE, "/" + path)
            self.assertNotIn(os.path.realpath(BUILD), "/" + path)
            if mode.startswith("d"):
                self.assertEqual(mode_of(mode), 0o755, path)
                folders.add(path)
            else:
                self.assertEqual(mode[0], "-", "%s: only plain files" % path)
                files[path] = mode_of(mode)
        self.assertEqual(files, FILES)
        wanted = {os.path.dirname(p) for p in FILES}
        for f in list(wanted):
            while f:
                wanted.add(f)
                f = os.path.dirname(f)
        self.assertEqual(folders - {""}, wanted, "only the folders the files are in")

    def test_no_build_paths_in_any_file(self):
        # A stripped program keeps no trace of where it was built.
        marks = {SOURCE.encode(), os.path.realpath(BUILD).encode()}
        for path in FILES:
            with open(self.unpacked(path), "rb") as f:
                data = f.read()
            if path.endswith(".gz"):
                data = gzip.decompress(data)
            for mark in marks:
                self.assertNotIn(mark, data, path)

    def test_programs_stripped_without_rpath(self):
        for program in PROGRAMS:
            path = self.unpacked("usr/games/" + program)
            sections = run(["readelf", "-SW", path]).stdout
            self.assertNotIn(".symtab", sections, program)
            self.assertNotIn(".debug_", sections, program)
            dynamic = run(["readelf", "-dW", path]).stdout
            self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)", program)

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "prismo")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(self.field("Architecture"), self.arch)
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Priority"), "optional")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
        depends = self.field("Depends")
        # Read from the programs by dpkg-shlibdeps; a checked build would
        # bring its sanitizers' libraries.
        self.assertIn("libsdl2-2.0-0", depends)
        self.assertIn("libc6", depends)
        self.assertNotRegex(depends, r"lib(a|ub|l|t)san")
        # Decorations for the window where a Wayland compositor wants them
        # drawn by the program.
        self.assertEqual(self.field("Recommends"), "libdecor-0-plugin-1-cairo")
        self.assertEqual(self.field("Suggests"), "xscreensaver")

    def test_installable_with_apt(self):
        # What apt install ./prismo_..deb would do, its dependencies resolved.
        done = run(["apt-get", "install", "--simulate", "-q", self.deb])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertRegex(done.stdout, r"(?m)^Inst prismo |^prismo is already")

    def test_lintian_finds_no_error_nor_warning(self):
        done = run(["lintian", "--display-info", "--tag-display-limit", "0", "--fail-on",
                    "error,warning", self.deb])
        print("\nlintian:\n" + (done.stdout or "(nothing)\n"), file=sys.stderr)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotRegex(done.stdout, r"(?m)^[EW]: ")

    def test_copyright_is_the_licence_and_changelog_is_this_version(self):
        with open(self.unpacked("usr/share/doc/prismo/copyright"), "rb") as f, \
                open(os.path.join(SOURCE, "LICENSE"), "rb") as licence:
            self.assertEqual(f.read(), licence.read())
        with gzip.open(self.unpacked("usr/share/doc/prismo/changelog.gz"), "rt") as f:
            first = f.readline()
        self.assertTrue(first.startswith("prismo (%s) " % self.version), first)

    def test_man_pages_compressed_as_debian_wants(self):
        for program in PROGRAMS:
            path = self.unpacked("usr/share/man/man6/%s.6.gz" % program)
            with open(path, "rb") as f:
                data = f.read()
            # gzip -9n: no file name (flag 8), no time stamp, best compression.
            self.assertEqual(data[:3], b"\x1f\x8b\x08", path)
            self.assertEqual(data[3] & 0x08, 0, "%s names its file" % path)
            self.assertEqual(data[4:8], b"\0\0\0\0", "%s has a time stamp" % path)
            self.assertEqual(data[8], 2, "%s not compressed with -9" % path)
            with open(os.path.join(SOURCE, "man", program + ".6"), "rb") as page:
                self.assertEqual(gzip.decompress(data), page.read())

    def gallery(self, program_path, name, folder):
        env = clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder, PRISMO_FIGURES="2",
                        PRISMO_CLOCK="12:00:00.00")
        # A space on standard input passes the title.
        done = subprocess.run([program_path], input=b" ", env=env, cwd=self.work,
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, "%s: %s" % (name, done.stderr.decode()))
        return pictures_in(folder)

    def test_unpacked_programs_draw_a_gallery(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                folder = os.path.join(self.work, "gallery-" + program)
                files = self.gallery(self.unpacked("usr/games/" + program), program, folder)
                self.assertEqual([os.path.basename(f) for f in files],
                                 ["%s-%05d.png" % (program, n) for n in (1, 2)])
                for path in files:
                    self.assertEqual(png_header(path), (640, 480, 4, 3), path)
                    _, _, rows, palette = read_png(path)
                    self.assertEqual(len(palette), 16)
                    self.assertTrue(any(any(row) for row in rows), "%s: nothing drawn" % path)
                # The packaged program draws exactly as the build's own.
                built = self.gallery(os.path.join(BUILD, BUILT[program]), program,
                                     folder + "-built")
                for packaged, own in zip(files, built):
                    with open(packaged, "rb") as a, open(own, "rb") as b:
                        self.assertEqual(a.read(), b.read(), packaged)

    def test_desktop_entries_valid_and_naming_what_is_packaged(self):
        for program in PROGRAMS:
            path = self.unpacked("usr/share/applications/%s.desktop" % program)
            done = run(["desktop-file-validate", path])
            # Hints and warnings count: a menu shows the entry by them.
            self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""), path)
            with open(path) as f:
                entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
            self.assertEqual(entry["Exec"], program, "found on the PATH, in /usr/games")
            self.assertTrue(os.path.isfile(self.unpacked("usr/games/" + entry["Exec"])))
            icon = "usr/share/icons/hicolor/128x128/apps/%s.png" % entry["Icon"]
            self.assertEqual(png_header(self.unpacked(icon))[:2], (128, 128), icon)

    def test_hack_descriptions_name_packaged_programs(self):
        for program in PROGRAMS:
            path = self.unpacked("usr/share/xscreensaver/config/%s.xml" % program)
            hack = xml.dom.minidom.parse(path).documentElement
            self.assertEqual(hack.tagName, "screensaver")
            # xscreensaver matches a description to the program by this name.
            self.assertEqual(hack.getAttribute("name"), program)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
