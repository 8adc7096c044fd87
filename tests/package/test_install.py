"""cmake --install under a prefix: every file lands under it, and under
DESTDIR for a staged install, so that a user's install to ~/.local needs no
write access anywhere else.

    python3 tests/package/test_install.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

BUILD = None

# Every file an install puts under its prefix, and nothing else.
INSTALLED = {
    "bin/prismo",
    "bin/vgaprism",
    "share/man/man6/prismo.6.gz",
    "share/man/man6/vgaprism.6.gz",
    "share/applications/prismo.desktop",
    "share/applications/vgaprism.desktop",
    "share/icons/hicolor/128x128/apps/prismo.png",
    "share/icons/hicolor/128x128/apps/vgaprism.png",
    "share/xscreensaver/config/prismo.xml",
    "share/xscreensaver/config/vgaprism.xml",
    "share/doc/prismo/copyright",
    "share/doc/prismo/changelog.gz",
}


def files_under(top):
    """Every file and link below top, as paths relative to it."""
    found = set()
    for folder, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


class PrefixInstall(unittest.TestCase):
    def test_every_file_under_destdir_and_prefix(self):
        with tempfile.TemporaryDirectory(prefix="prismo-install-") as stage:
            prefix = "/opt/prismo-check"
            env = dict(os.environ, DESTDIR=stage)
            done = subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], env=env,
                                  capture_output=True, text=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            under_prefix = {os.path.join(prefix.lstrip("/"), f) for f in INSTALLED}
            self.assertEqual(files_under(stage), under_prefix,
                             "files outside DESTDIR + prefix, or missing")
            # What the install says it wrote (without DESTDIR), as an
            # uninstall reads it.
            with open(os.path.join(BUILD, "install_manifest.txt")) as f:
                manifest = set(f.read().split())
            self.assertEqual(manifest, {os.path.join(prefix, f) for f in INSTALLED})


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
