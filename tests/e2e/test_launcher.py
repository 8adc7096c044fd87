"""Started with no terminal, as a desktop launcher starts it (standard input
/dev/null, output to a file): the window shows the text screen in the PC's
font, then the figures; keys come from the window."""
import os
import subprocess
import time
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_for_file
from xserver import XServer

GREY = b"\xaa\xaa\xaa"  # light grey, the text screen's colour


def text_rows_lit(shot):
    """For each of the 25 text rows, whether any pixel in it is light grey."""
    width, height, pixels = read_ppm(shot)
    rows = []
    for row in range(25):
        top, bottom = row * height // 25, (row + 1) * height // 25
        lit = any(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == GREY
                  for y in range(top, bottom) for x in range(0, width, 2))
        rows.append(lit)
    return rows


def title_rows(program):
    """The rows the title lights; the VGA edition's cursor stands below them."""
    expected = [False] * 25
    for row in [4, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18] + ([19] if program == "vgaprism" else []):
        expected[row - 1] = True
    return expected


def wait_for_title(x, window, program, shot):
    """The rows lit, once they are the title's or after 30 s."""
    seen = []
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:  # the title is written as the window shows
        x.screenshot(window, shot)
        seen = text_rows_lit(shot)
        if seen == title_rows(program):
            break
    return seen


def can_hide_folders():
    """A mount namespace of our own, where a folder can be covered up."""
    return os.geteuid() == 0 and subprocess.run(
        ["unshare", "-m", "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


class Launcher(unittest.TestCase):
    @unittest.skipUnless(can_hide_folders(), "needs root and mount namespaces")
    def test_the_text_screen_needs_no_console_fonts_on_the_system(self):
        x = XServer(self)
        folder = temp_dir(self)
        status = os.path.join(folder, "status")
        # A minimal system: no console-setup-linux, so no console fonts.
        script = ("mount -t tmpfs none /usr/share/consolefonts && %s > %s/out 2>&1; echo $? > %s"
                  % (binary("prismo"), folder, status))
        process = subprocess.Popen(["setsid", "unshare", "-m", "sh", "-c", script],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=x.env(clean_env()))
        self.addCleanup(process.wait, 10)
        window = x.find_window("prismo")
        self.assertIsNotNone(window, "a window, with or without the fonts on the disk")
        shot = os.path.join(folder, "title.ppm")
        self.assertEqual(wait_for_title(x, window, "prismo", shot), title_rows("prismo"))
        x.key(window, "Escape")
        x.key(window, "Escape")
        self.assertEqual(wait_for_file(status), "0\n")

    def test_title_in_the_window_then_figures_and_esc_ends_it(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                x = XServer(self)
                folder = temp_dir(self)
                status = os.path.join(folder, "status")
                script = "%s > %s/out 2>&1; echo $? > %s" % (binary(program), folder, status)
                process = subprocess.Popen(["setsid", "sh", "-c", script], stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           env=x.env(clean_env()))
                self.addCleanup(process.wait, 10)
                window = x.find_window(program)
                self.assertIsNotNone(window, "a window with the text screen")
                classes = x.run("xdotool", "search", "--class", "^%s$" % program).stdout.split()
                self.assertIn(window, classes, "its class is the desktop entry's StartupWMClass")
                shot = os.path.join(folder, "title.ppm")
                self.assertEqual(wait_for_title(x, window, program, shot), title_rows(program),
                                 "the title's rows, in the PC's grey")
                x.key(window, "space")
                drawing = os.path.join(folder, "drawing.ppm")
                colours = set()
                deadline = time.monotonic() + 30
                while time.monotonic() < deadline:
                    x.screenshot(window, drawing)
                    width, height, pixels = read_ppm(drawing)
                    colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 97)}
                    if len(colours) > 4:
                        break
                self.assertGreater(len(colours), 4, "a many-coloured figure in the same window")
                x.key(window, "Escape")
                self.assertEqual(wait_for_file(status), "0\n")
                with open(os.path.join(folder, "out")) as f:
                    self.assertEqual(f.read(), "", "the text screen is in the window alone")


if __name__ == "__main__":
    unittest.main()
