"""Both programs in a real window under Xvfb, started from a terminal (xterm)
and steered with real key presses."""
import os
import signal
import time
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_for_file
from xserver import XServer, start_xterm


class Window(unittest.TestCase):
    program = "prismo"

    def start(self, **settings):
        self.x = XServer(self)
        self.folder = temp_dir(self)
        self.status = os.path.join(self.folder, "status")
        modes = os.path.join(self.folder, "modes")
        # The terminal's modes before and after, to see that every way out
        # puts them back.
        script = "stty -g > %s.before; %s; s=$?; stty -g > %s.after; echo $s > %s; sleep 60" % (
            modes, binary(self.program), modes, self.status)
        self.modes = modes
        self.term, terminal = start_xterm(self.x, ["sh", "-c", script], clean_env(**settings),
                                          os.path.join(self.folder, "xterm.log"))
        self.addCleanup(self.stop_terminal)
        time.sleep(0.5)  # the title is written
        self.x.key(terminal, "space")
        window = self.x.find_window(self.program)
        self.assertIsNotNone(window, "no window opened")
        return window

    def ended(self):
        status = wait_for_file(self.status)
        with open(self.modes + ".before") as before, open(self.modes + ".after") as after:
            self.assertEqual(before.read(), after.read(), "terminal modes put back")
        return status

    def stop_terminal(self):
        self.term.terminate()
        self.term.wait(10)

    def test_keys_start_the_drawing_and_esc_ends_it(self):
        window = self.start()
        time.sleep(1.5)
        shot = os.path.join(self.folder, "shot.ppm")
        self.x.screenshot(window, shot)
        width, height, pixels = read_ppm(shot)
        self.assertAlmostEqual(width / height, 4 / 3, delta=0.02)
        lit = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != b"\0\0\0")
        self.assertGreater(lit, width * height // 50, "a figure is on screen")
        colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)}
        self.assertGreater(len(colours), 3, "drawn in several palette colours")
        self.x.key(window, "Escape")
        self.assertEqual(self.ended(), "0\n")
        self.assertFalse(self.x.window_exists(window), "ESC closes the window")

    def test_ctrl_c_in_the_window_ends_the_run_as_sigint(self):
        window = self.start()
        self.x.key(window, "ctrl+c")
        self.assertEqual(self.ended(), "%d\n" % (128 + signal.SIGINT))

    def test_closing_the_window_ends_the_run_like_esc(self):
        window = self.start()
        time.sleep(0.3)
        self.x.close(window)
        self.assertEqual(self.ended(), "0\n")

    def test_pause_and_commands_from_the_window(self):
        window = self.start()
        self.x.key(window, "p")
        # The key is looked at when the stroke ends; from then on nothing
        # changes: two shots 0.6 s apart come out the same.
        shot = os.path.join(self.folder, "shot.ppm")
        self.x.screenshot(window, shot)
        before, still = read_ppm(shot), False
        deadline = time.monotonic() + 15
        while not still and time.monotonic() < deadline:
            time.sleep(0.6)
            self.x.screenshot(window, shot)
            after = read_ppm(shot)
            still, before = after == before, after
        self.assertTrue(still, "paused: nothing is drawn")
        self.x.key(window, "space", "c", "b", "Escape")
        self.assertEqual(self.ended(), "0\n")


class VgaWindow(Window):
    program = "vgaprism"


if __name__ == "__main__":
    unittest.main()
