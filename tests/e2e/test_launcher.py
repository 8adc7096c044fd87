"""Started with no terminal, as a desktop launcher starts it (standard input
/dev/null, output to a file): the window shows the text screen in the PC's
font, then the figures; keys come from the window."""
import os
import subprocess
import time
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_for_file, wait_until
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
                self.assertFalse(x.window_exists(window), "ESC in graphics ends it, window and all")
                with open(os.path.join(folder, "out")) as f:
                    self.assertEqual(f.read(), "", "the text screen is in the window alone")

    def test_a_failure_stays_in_the_window_until_a_key_or_its_close(self):
        # No graphics mode: prismo writes "Must have EGA or VGA!" on row 20,
        # vgaprism its runtime's report on row 20 and its prompt on row 22.
        failure_rows = {"prismo": [20], "vgaprism": [20, 22]}
        statuses = {"prismo": "1\n", "vgaprism": "0\n"}
        for program in ("prismo", "vgaprism"):
            for answer in ("key", "close"):
                with self.subTest(program=program, answer=answer):
                    x = XServer(self)
                    folder = temp_dir(self)
                    status = os.path.join(folder, "status")
                    script = "%s > %s/out 2> %s/err; echo $? > %s" % (binary(program), folder,
                                                                     folder, status)
                    process = subprocess.Popen(["setsid", "sh", "-c", script],
                                               stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL,
                                               env=x.env(clean_env(PRISMO_ADAPTER="none")))
                    self.addCleanup(process.wait, 10)
                    window = x.find_window(program)
                    self.assertIsNotNone(window, "a window with the text screen")
                    shot = os.path.join(folder, "shot.ppm")
                    self.assertEqual(wait_for_title(x, window, program, shot), title_rows(program))
                    x.key(window, "space")
                    expected = title_rows(program)
                    for row in failure_rows[program]:
                        expected[row - 1] = True
                    if program == "vgaprism":
                        expected[19 - 1] = False  # its cursor has moved on, below the report

                    def failure_shown():
                        x.screenshot(window, shot)
                        return text_rows_lit(shot) == expected

                    self.assertTrue(wait_until(failure_shown, alive=process),
                                    "the failure in the window: %s" % text_rows_lit(shot))
                    self.assertFalse(os.path.exists(status), "still there, to be read")
                    self.assertTrue(failure_shown(), "still shown")
                    if answer == "key":
                        # Keys typed before the words were there do not answer
                        # them: pressed until one is taken.
                        wait_until(lambda: x.key(window, "space") or os.path.exists(status),
                                   every=0.2)
                    else:
                        x.close(window)
                    self.assertEqual(wait_for_file(status), statuses[program])
                    with open(os.path.join(folder, "out")) as f:
                        self.assertEqual(f.read(), "", "the text screen is in the window alone")
                    with open(os.path.join(folder, "err")) as f:
                        self.assertEqual(f.read(), "")


if __name__ == "__main__":
    unittest.main()
