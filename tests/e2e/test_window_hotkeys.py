"""The machine's hotkeys and key repeat in a real window under Xvfb, pressed
as a person would: full screen (under a window manager, openbox), the
screenshot, the drawing speed, a key held down."""
import glob
import os
import time
import unittest

from support import (TIMEOUT, binary, clean_env, png_pixel_shape, read_png, temp_dir,
                     wait_for_file, wait_until)
from xserver import XServer, end_process, start_openbox, start_xterm

# At this speed an average figure takes well over a minute to draw: any
# run of figures finished within TIMEOUT was made by the keys.
CRAWL = "5000"
DASH = "\u2014"


class WindowHotkeys(unittest.TestCase):
    program = "prismo"

    def setUp(self):
        self.folder = temp_dir(self)

    def start(self, window_manager=False, start_in=None, **settings):
        self.x = XServer(self)
        if window_manager:
            self.start_window_manager()
        self.status = os.path.join(self.folder, "status")
        script = "cd %s; %s; echo $? > %s; sleep 60" % (start_in or self.folder,
                                                        binary(self.program), self.status)
        self.term, terminal = start_xterm(self.x, ["sh", "-c", script], clean_env(**settings),
                                          os.path.join(self.folder, "xterm.log"))
        self.addCleanup(self.stop, self.term)
        time.sleep(0.5)  # the title is written
        self.x.key(terminal, "space")
        window = self.x.find_window(self.program)
        self.assertIsNotNone(window, "no window opened")
        self.window = window
        return window

    def start_window_manager(self):
        start_openbox(self, self.x)

    def stop(self, process):
        end_process(process)

    def ended(self):
        return wait_for_file(self.status, TIMEOUT)

    def size_of(self, window):
        shell = self.x.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def title_is(self, title):
        """Whether the window's title (its UTF-8 name) is title now."""
        return lambda: self.x.run("xdotool", "getwindowname", self.window).stdout == title + "\n"

    def pictures(self, pattern):
        return sorted(glob.glob(os.path.join(self.folder, pattern)))

    def test_alt_enter_fills_the_screen_and_gives_the_window_back(self):
        window = self.start(window_manager=True)
        windowed = self.size_of(window)
        self.assertNotEqual(windowed, (1280, 1024))
        self.x.key(window, "alt+Return")
        self.assertTrue(wait_until(lambda: self.size_of(window) == (1280, 1024)),
                        "full screen: %s" % (self.size_of(window),))
        self.x.key(window, "alt+Return")
        self.assertTrue(wait_until(lambda: self.size_of(window) == windowed),
                        "a window again: %s" % (self.size_of(window),))
        self.x.key(window, "Escape")
        self.assertEqual(self.ended(), "0\n")

    def test_ctrl_f5_shoots_the_screen_as_the_figure_is_saved(self):
        window = self.start(PRISMO_SPEED=CRAWL, PRISMO_SAVE=self.folder,
                            PRISMO_CLOCK="12:00:00.00")
        shot = os.path.join(self.folder, "look.ppm")
        self.assertIsNotNone(self.x.look_until(window, shot, lambda p, q: p != q, TIMEOUT),
                             "nothing drawn")
        self.x.key(window, "p")
        self.assertIsNotNone(self.x.look_until_still(window, shot, 2.0, TIMEOUT), "not paused")
        self.x.key(window, "ctrl+F5")
        path = os.path.join(self.folder, self.program + "-shot-00001.png")
        self.assertTrue(wait_until(self.title_is("%s %s shot saved to %s" % (
            self.program, DASH, path))), "the title tells where the shot went")
        self.assertTrue(wait_until(self.title_is(self.program)), "the title comes back")
        # Closed while paused, the run saves the figure on screen as it is:
        # the moment of the shot.
        self.x.close(window)
        self.assertEqual(self.ended(), "0\n")
        figures = self.pictures(self.program + "-0*.png")
        self.assertTrue(figures, "the figure on screen saved")
        self.assertEqual(read_png(path), read_png(figures[-1]))
        self.assertEqual(png_pixel_shape(path), png_pixel_shape(figures[-1]))
        self.assertEqual(self.pictures(".*"), [], "nothing half-written left")

    def test_ctrl_f5_where_the_start_folder_takes_no_file_names_it(self):
        def removed(path):
            os.rmdir(path)
            return 'cannot write in "%s (deleted)": No such file or directory' % path

        def read_only(path):
            os.chmod(path, 0o555)
            return 'cannot write in "%s": Permission denied' % path

        # Root writes through mode bits: only the removed folder stops it.
        ways = [removed] + ([read_only] if os.geteuid() != 0 else [])
        for way in ways:
            with self.subTest(folder=way.__name__):
                start_in = os.path.join(temp_dir(self), "start")
                os.mkdir(start_in)
                window = self.start(start_in=start_in, PRISMO_SPEED=CRAWL)
                reason = way(start_in)
                self.x.key(window, "ctrl+F5")
                self.assertTrue(wait_until(self.title_is("%s %s no shot: %s" % (
                    self.program, DASH, reason))), "the title names the folder: %s"
                    % self.x.run("xdotool", "getwindowname", window).stdout)
                self.x.key(window, "Escape")
                self.assertEqual(self.ended(), "0\n")
                os.unlink(self.status)

    def test_ctrl_f12_up_to_max_finishes_figures_sooner_and_ctrl_f11_steps_back(self):
        window = self.start(PRISMO_SPEED=CRAWL, PRISMO_SAVE=self.folder)
        # From a crawl, in steps of about 1.4, past the fastest finite step.
        self.x.key(window, *["ctrl+F12"] * 30)
        self.assertTrue(wait_until(self.title_is("%s %s max" % (self.program, DASH))),
                        "the title tells the speed")
        self.assertTrue(wait_until(lambda: len(self.pictures(self.program + "-0*.png")) >= 5),
                        "figures finished as fast as the host draws")
        self.x.key(window, "ctrl+F11")
        self.assertTrue(wait_until(self.title_is("%s %s 64.0 M pixels/s" % (self.program, DASH))),
                        "a step down from max")
        self.assertTrue(wait_until(self.title_is(self.program)), "the title comes back")
        self.x.key(window, "Escape")
        self.assertEqual(self.ended(), "0\n")

    def test_a_key_held_down_repeats(self):
        window = self.start(PRISMO_SPEED=CRAWL, PRISMO_SAVE=self.folder)
        self.x.run("xdotool", "windowfocus", "--sync", window)
        # C finishes the figure and begins a new one: each repeat saves one.
        self.x.run("xdotool", "keydown", "c")
        held = wait_until(lambda: len(self.pictures(self.program + "-0*.png")) >= 4, every=0.1)
        self.x.run("xdotool", "keyup", "c")
        self.assertTrue(held, "the held key did not repeat: %d figures"
                        % len(self.pictures(self.program + "-0*.png")))
        # The repeats fill the keyboard buffer, which drops keys while
        # full, as a PC's does: ESC until one is taken.
        self.assertTrue(wait_until(lambda: self.x.key(window, "Escape") or
                                   wait_for_file(self.status, 1.0), every=0.1),
                        "ESC was never taken")
        self.assertEqual(self.ended(), "0\n")


class VgaWindowHotkeys(WindowHotkeys):
    program = "vgaprism"


if __name__ == "__main__":
    unittest.main()
