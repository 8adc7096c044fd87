"""Both programs in a real window under Xvfb, started from a terminal (xterm)
and steered with real key presses."""
import os
import signal
import subprocess
import time
import unittest

from support import PaneRun, binary, clean_env, read_ppm, temp_dir, wait_for_file, wait_until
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


def free_display():
    """An X display number no server listens on."""
    with open("/proc/net/unix") as f:
        taken = f.read()
    for number in range(4077, 4177):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and \
                "/tmp/.X11-unix/X%d\n" % number not in taken:
            return ":%d" % number
    raise AssertionError("no free X display number")


class DesktopNotReached(unittest.TestCase):
    """A window asked for where the desktop named does not answer: the
    reason names what was looked for."""

    def cases(self):
        display = free_display()
        x_missed = 'no X server answers at DISPLAY="%s"' % display
        return [
            # label, environment, the reason
            ("x_server", {"DISPLAY": display, "WAYLAND_DISPLAY": ""}, x_missed),
            ("x_server_and_wayland",
             {"DISPLAY": display, "WAYLAND_DISPLAY": "prismo-none",
              "XDG_RUNTIME_DIR": temp_dir(self)},
             x_missed + ', no Wayland compositor answers at WAYLAND_DISPLAY="prismo-none"'),
        ]

    def test_without_a_terminal_the_text_screen_has_no_window(self):
        for program in ("prismo", "vgaprism"):
            for label, env, reason in self.cases():
                with self.subTest(program=program, case=label):
                    done = subprocess.run([binary(program)], input=b" ", capture_output=True,
                                          env=clean_env(PRISMO_DISPLAY="window", **env),
                                          timeout=60)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stderr.decode(), "%s: no terminal, and no window for "
                                     "the text screen: %s\n" % (program, reason))

    def test_in_a_terminal_the_graphics_mode_is_refused_naming_it(self):
        for program, status in (("prismo", 1), ("vgaprism", 0)):
            for label, env, reason in self.cases():
                with self.subTest(program=program, case=label):
                    run = PaneRun(self, program, PRISMO_DISPLAY="window", **env)
                    run.wait_for_title()
                    run.term.send("Space")
                    said = "%s: no display could be opened (%s); PRISMO_DISPLAY=headless " \
                           "draws without one" % (program, reason)

                    def joined():
                        return run.term.tmux("capture-pane", "-p", "-J")

                    if program == "vgaprism":  # its runtime's report waits for a key
                        self.assertTrue(wait_until(lambda: "Hit any key" in joined()), joined())
                        self.assertTrue(wait_until(lambda: run.term.send("Space") or
                                                   run.finished(), every=0.5), joined())
                    self.assertEqual(run.ended()["status"], status)
                    self.assertIn(said, joined())
                    run.term.close()


if __name__ == "__main__":
    unittest.main()
