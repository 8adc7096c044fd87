#!/usr/bin/python3
"""The page in one file, to open from disk: the site's page with its style,
its script and both programs inline, their WebAssembly as base64.

    one_file.py SITE_FOLDER OUT.html
"""
import base64
import os
import sys


def main():
    site, out = sys.argv[1], sys.argv[2]

    def read(name):
        with open(os.path.join(site, name), encoding="utf-8") as f:
            return f.read()

    def script(text):
        # A script's text ends at the first "</script", wherever it stands.
        return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"

    modules = []
    wasm = {}
    for program in ("prismo", "vgaprism"):
        modules.append(script(read(program + ".js")))
        with open(os.path.join(site, program + ".wasm"), "rb") as f:
            wasm[program] = base64.b64encode(f.read()).decode("ascii")
    inline_wasm = "window.prismoWasm = {%s};" % ", ".join(
        '"%s": "%s"' % (name, data) for name, data in wasm.items())
    page = read("index.html")
    style = '<link rel="stylesheet" href="page.css">'
    code = '<script src="page.js"></script>'
    if style not in page or code not in page:
        sys.exit("one_file.py: index.html no longer names page.css and page.js as expected")
    page = page.replace(style, "<style>\n" + read("page.css") + "</style>")
    page = page.replace(code, "\n".join(modules + [script(inline_wasm), script(read("page.js"))]))
    # Written beside its place, then renamed: never half a page.
    part = out + ".part"
    with open(part, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(part, out)


if __name__ == "__main__":
    main()
