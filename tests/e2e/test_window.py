"""Both programs in a real window under Xvfb, started from a terminal (xterm)
and steered with real key presses."""
import os
import signal
import time
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_for_file
from xserver import XServer, start_xterm

# Seconds a look at the window gives up after: only a fault takes that long,
# but a build with the sanitizers beside other tests is several times slower.
PICTURE_TIMEOUT = 30


def lit_share(picture):
    """The share of the picture's pixels that are not black."""
    width, height, pixels = picture
    lit = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != b"\0\0\0")
    return lit / (width * height)


def colours_in(picture):
    """The colours of every 7th pixel."""
    pixels = picture[2]
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3 * 7)})


def a_figure(picture, previous=None):
    """A figure well under way: a fiftieth of the screen lit, in several
    palette colours."""
    return lit_share(picture) > 1 / 50 and colours_in(picture) > 3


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
        status = wait_for_file(self.status, PICTURE_TIMEOUT)
        with open(self.modes + ".before") as before, open(self.modes + ".after") as after:
            self.assertEqual(before.read(), after.read(), "terminal modes put back")
        return status

    def stop_terminal(self):
        self.term.terminate()
        self.term.wait(10)

    def test_keys_start_the_drawing_and_esc_ends_it(self):
        window = self.start()
        shot = os.path.join(self.folder, "shot.ppm")
        picture = self.x.look_until(window, shot, a_figure, PICTURE_TIMEOUT)
        if picture is None:
            last = read_ppm(shot)
            self.fail("no figure on screen: %.1f%% lit, %d colours"
                      % (100 * lit_share(last), colours_in(last)))
        width, height, pixels = picture
        self.assertAlmostEqual(width / height, 4 / 3, delta=0.02)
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
        # Longer than the wait between two figures, the only rest in drawing.
        paused = self.x.look_until_still(window, os.path.join(self.folder, "shot.ppm"), 2.0,
                                         PICTURE_TIMEOUT)
        self.assertIsNotNone(paused, "paused: nothing is drawn")
        self.x.key(window, "space", "c", "b", "Escape")
        self.assertEqual(self.ended(), "0\n")


class VgaWindow(Window):
    program = "vgaprism"


if __name__ == "__main__":
    unittest.main()
