"""Picture numbers past 99999, where a user meets them: a headless gallery
run into a folder that a long soak filled up to prismo-99999.png, names of
other widths already in a folder, and screenshots (Ctrl+F5 from the
terminal) past prismo-shot-99999.png. The new names sort after the old ones
in the orders that read digits as numbers: ls -v, sort -V, and the natural
order of file managers (GLib's collation key for file names, as GTK's file
chooser and Nautilus sort)."""
import ctypes
import ctypes.util
import os
import re
import subprocess
import unittest

from support import PaneRun, binary, clean_env, png_header, temp_dir

TO_99999 = range(1, 100000)


def hold(folder, names):
    """Empty files of these names in folder, as a long run leaves them (their
    contents are never read)."""
    for name in names:
        os.close(os.open(os.path.join(folder, name), os.O_CREAT | os.O_WRONLY | os.O_EXCL, 0o644))


def gallery(folder, program="prismo", **settings):
    return subprocess.run([binary(program)], input=b" ", capture_output=True, timeout=120,
                          env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                                        **settings))


def number_of(name):
    return int(re.search(r"-(\d+)\.png$", name).group(1))


def pictures_of(stem, names):
    """Those of names that are stem's pictures, in the order given."""
    return [name for name in names if re.fullmatch(re.escape(stem) + r"-\d+\.png", name)]


def glib_natural_key():
    """The key GLib sorts file names by (g_utf8_collate_key_for_filename), or
    None where GLib is not installed."""
    path = ctypes.util.find_library("glib-2.0")
    if not path:
        return None
    glib = ctypes.CDLL(path)
    glib.g_utf8_collate_key_for_filename.restype = ctypes.c_void_p
    glib.g_utf8_collate_key_for_filename.argtypes = [ctypes.c_char_p, ctypes.c_ssize_t]
    glib.g_free.argtypes = [ctypes.c_void_p]

    def key(name):
        made = glib.g_utf8_collate_key_for_filename(name.encode(), -1)
        try:
            return ctypes.string_at(made)
        finally:
            glib.g_free(made)
    return key


def orders(folder, stem):
    """The names of stem's pictures in folder in each order that reads digits
    as numbers, by the order's name; None for one that cannot be had here."""
    env = dict(os.environ, LC_ALL="C")
    names = os.listdir(folder)
    found = {
        "ls -v": subprocess.run(["ls", "-v", folder], env=env, capture_output=True, text=True,
                                check=True).stdout.split(),
        "sort -V": subprocess.run(["sort", "-V"], input="\n".join(names) + "\n", env=env,
                                  capture_output=True, text=True, check=True).stdout.split(),
    }
    key = glib_natural_key()
    found["natural order (GLib)"] = sorted(names, key=key) if key else None
    return {order: listed and pictures_of(stem, listed) for order, listed in found.items()}


class PicturesPast99999(unittest.TestCase):
    def assert_in_number_order(self, folder, stem, last):
        """Every picture of stem's in folder in number order, in each order
        named, and these last."""
        for order, names in orders(folder, stem).items():
            with self.subTest(order=order):
                if names is None:
                    self.skipTest("GLib is not installed")
                numbers = [number_of(name) for name in names]
                self.assertEqual(numbers, sorted(numbers))
                self.assertEqual(names[-len(last):], last)

    def test_a_gallery_run_after_99999_pictures_goes_on_after_them_in_order(self):
        folder = temp_dir(self)
        hold(folder, ("prismo-%05d.png" % n for n in TO_99999))
        done = gallery(folder, PRISMO_FIGURES="3")
        self.assertEqual(done.returncode, 0, done.stderr)
        new = ["prismo-100000.png", "prismo-100001.png", "prismo-100002.png"]
        for name in new:
            self.assertEqual(png_header(os.path.join(folder, name)), (640, 480, 4, 3), name)
        self.assertEqual(len(os.listdir(folder)), 99999 + 3, "nothing else made, nothing lost")
        self.assert_in_number_order(folder, "prismo", ["prismo-99999.png"] + new)

    def test_names_of_other_widths_stand_for_their_numbers(self):
        # Some pictures renamed by hand to seven digits, one to no padding:
        # no number is saved a second time under the saver's own width. The
        # last number there is, and one beyond it, disturb nothing.
        folder = temp_dir(self)
        highest = ["prismo-9223372036854775807.png", "prismo-99999999999999999999999.png"]
        hold(folder, ["prismo-%05d.png" % n for n in range(1, 501)] +
             ["prismo-%07d.png" % n for n in range(501, 1001)] + ["prismo-1001.png"] + highest)
        done = gallery(folder, PRISMO_FIGURES="3")
        self.assertEqual(done.returncode, 0, done.stderr)
        new = ["prismo-01002.png", "prismo-01003.png", "prismo-01004.png"]
        numbers = sorted(number_of(name) for name in set(os.listdir(folder)) - set(highest))
        self.assertEqual(numbers, list(range(1, 1005)), "each number once")
        for name in new:
            self.assertEqual(png_header(os.path.join(folder, name)), (640, 480, 4, 3), name)
        self.assert_in_number_order(folder, "prismo", new + highest)

    def test_ctrl_f5_after_99999_shots_shoots_on_past_them_in_order(self):
        folder = temp_dir(self)
        hold(folder, ("prismo-shot-%05d.png" % n for n in TO_99999))
        run = PaneRun(self, "prismo", PRISMO_DISPLAY="terminal", PRISMO_TERMINAL="symbols",
                      PRISMO_SPEED="5000", PRISMO_SAVE=folder)
        run.wait_for_title()
        run.term.send("Space")

        seen = set()

        def title():
            text = run.term.tmux("display-message", "-p", "#{pane_title}").strip()
            seen.add(text)
            return text

        new = ["prismo-shot-100000.png", "prismo-shot-100001.png"]
        for name in new:
            # Ctrl+F5 as xterm sends it.
            run.term.send("-H", *["%02x" % byte for byte in b"\x1b[15;5~"])
            told = "prismo \u2014 shot saved to " + os.path.join(folder, name)
            self.assertTrue(run.term.wait_for(lambda _: title() == told, 30),
                            "the titles: %s" % sorted(seen))
            self.assertEqual(png_header(os.path.join(folder, name)), (640, 480, 4, 3))
        run.term.send("Escape")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        # Beside the shots, the figure on the screen, saved as the run ends.
        shots = pictures_of("prismo-shot", os.listdir(folder))
        self.assertEqual(len(shots), 99999 + 2)
        self.assertEqual([name for name in os.listdir(folder) if name.startswith(".")], [],
                         "nothing half-written left")
        self.assert_in_number_order(folder, "prismo-shot", ["prismo-shot-99999.png"] + new)


if __name__ == "__main__":
    unittest.main()
