"""Both programs in a window on a private X server that goes away under them
(a dropped SSH forward, a logout), or whose window is destroyed from outside:
just as the window shows, while drawing and while paused. The run must end at
once, with the terminal (a tmux pane, which outlives the X server) in the
modes it had, one line on standard error that says what was lost, no Xlib
text, and status 1."""
import os
import signal
import unittest

from support import PaneRun, temp_dir, wait_for_file
from xserver import MapWatch, XServer

DISPLAY_LOST = "lost the connection to the display {display}"
WINDOW_DESTROYED = "the window was destroyed"

# The X server's end, as it comes: shut down (kill), or reset with every
# client dropped, as at a logout. (A server killed outright leaves its lock
# file behind, and one started by a test alongside may then share its
# display number.)
SERVER_ENDS = [("terminated", signal.SIGTERM), ("reset", signal.SIGHUP)]
# What the program is doing when its display goes.
STATES = ["opening", "drawing", "paused"]
# An end that came one run in three before must be seen to pass many times.
REPEATS = 5
# Seconds the waits below give up after: only a fault takes that long, but a
# build with the sanitizers beside other tests is several times slower.
WINDOW_TIMEOUT = 60
PICTURE_TIMEOUT = 30


def end_server(x, window, sig):
    x.process.send_signal(sig)


def window_kill(x, window):
    """XKillClient: the server drops the program's connection."""
    done = x.run("xdotool", "windowkill", window)
    assert done.returncode == 0, done.stderr


def window_close(x, window):
    """XDestroyWindow: the connection stays, the window is gone."""
    done = x.run("xdotool", "windowclose", window)
    assert done.returncode == 0, done.stderr


class DisplayLost(unittest.TestCase):
    program = "prismo"

    def open_window(self, x=None):
        x = x or XServer(self)
        run = PaneRun(self, self.program, DISPLAY=x.display, WAYLAND_DISPLAY="",
                      SDL_VIDEODRIVER="x11")
        self.addCleanup(self.kill_left_over, run)
        run.wait_for_title()
        run.term.send("Space")
        window = x.find_window(self.program, WINDOW_TIMEOUT, alive=run)
        if window is None:
            run.term.send("Space")  # past vgaprism's refusal, to its reason
            wait_for_file(run.result, 5)
            self.fail("no window opened:\n" + "\n".join(run.term.screen()))
        return x, run, window

    def kill_left_over(self, run):
        """A run that hung must not spin on after the test."""
        if run.finished():
            return
        try:
            os.kill(run.pid(), signal.SIGKILL)
        except ProcessLookupError:
            pass

    def opening(self, x, run, window):
        """The window has just shown: the program may still be making it."""

    def drawing(self, x, run, window):
        """Two looks at the window in a row differ."""
        shot = os.path.join(temp_dir(self), "shot.ppm")
        if x.look_until(window, shot, lambda picture, previous: previous is not None and
                        picture != previous, PICTURE_TIMEOUT) is None:
            self.fail("the picture never changed")

    def paused(self, x, run, window):
        """P from the terminal: the picture stands still for longer than the
        wait between two figures."""
        run.term.send("p")
        shot = os.path.join(temp_dir(self), "shot.ppm")
        if x.look_until_still(window, shot, 1.0, PICTURE_TIMEOUT) is None:
            self.fail("the picture never stood still")

    def assert_ended_with(self, run, message):
        ended = run.ended()
        screen = run.term.screen()
        text = "\n".join(screen)
        self.assertEqual(ended, {"status": 1, "modes_kept": True}, text)
        self.assertIn("%s: %s" % (self.program, message), [line.rstrip() for line in screen],
                      text)
        for xlib_text in ("X Error", "XIO", "X connection"):
            self.assertNotIn(xlib_text, text)

    def attempt(self, state, end, message):
        """One run in a window of its own, brought to state, then ended by
        end(x, window)."""
        try:
            x, run, window = self.open_window()
            getattr(self, state)(x, run, window)
            end(x, window)
            self.assert_ended_with(run, message.format(display=x.display))
        finally:
            self.doCleanups()  # each attempt on a fresh X server and terminal

    def test_the_x_server_goes_away(self):
        for state in STATES:
            for attempt in range(REPEATS):
                how, sig = SERVER_ENDS[attempt % len(SERVER_ENDS)]
                with self.subTest(state=state, server=how, attempt=attempt):
                    self.attempt(state, lambda x, window: end_server(x, window, sig),
                                 DISPLAY_LOST)

    def test_the_window_shows_once(self):
        """The window closed from outside as soon as it shows must be the one
        the program draws in: SDL makes its window anew for an OpenGL
        renderer, and a first one shown could be closed while the second drew
        on."""
        x = XServer(self)
        maps = MapWatch(x)
        self.addCleanup(maps.close)
        x, run, window = self.open_window(x)
        self.drawing(x, run, window)
        self.assertEqual(maps.windows_mapped(), [int(window)])

    def test_the_window_is_destroyed_from_outside(self):
        cases = [
            (window_kill, DISPLAY_LOST),
            (window_close, WINDOW_DESTROYED),
        ]
        for state in STATES:
            for destroy, message in cases:
                with self.subTest(state=state, how=destroy.__name__):
                    self.attempt(state, destroy, message)


class VgaDisplayLost(DisplayLost):
    program = "vgaprism"


if __name__ == "__main__":
    unittest.main()
