"""Both programs as a screensaver's hacks: drawing in a window that another
program made and names in XSCREENSAVER_WINDOW, ended by that window going
away or by SIGTERM, and run by a real xscreensaver on a private X server,
from its own settings file, until it is told to stop."""
import os
import pwd
import re
import shutil
import signal
import subprocess
import unittest
import xml.dom.minidom

from Xlib import X
from Xlib import display as xdisplay

from support import HERE, TIMEOUT, binary, clean_env, temp_dir, wait_until
from test_window import a_figure
from xserver import XServer

# A 4:3 window larger than the screen's 640x480, so that a picture drawn
# at its own size in a corner is told from one that fills the window.
WINDOW_SIZE = (800, 600)
# A clock whose first figures reach the window's edges within two seconds
# even at the slowest step; left to chance, one figure in ten takes longer
# than a loaded machine's TIMEOUT.
FIGURE_SOON = "12:00:00.00"


def description(program):
    """The screensaver's description of the program, as installed."""
    path = os.path.join(HERE, "..", "..", "screensaver", program + ".xml")
    return xml.dom.minidom.parse(path).documentElement


def speed_slider(program):
    """The description's speed slider: (option with its %, low, high,
    default)."""
    options = [n for n in description(program).getElementsByTagName("number")
               if n.getAttribute("id") == "speed"]
    assert len(options) == 1, "one speed option"
    slider = options[0]
    return (slider.getAttribute("arg"),) + tuple(int(slider.getAttribute(name))
                                                 for name in ("low", "high", "default"))


def speed_option(program, value=None):
    """The command line the settings dialog gives the hack for a position of
    the speed slider (its default when None): the description's own
    option, its % filled in."""
    arg, _, _, default = speed_slider(program)
    return arg.replace("%", str(default if value is None else value)).split()


def fills_the_window(picture):
    """Lit pixels beyond the 640x480 corner: the picture is scaled to the
    window, not drawn at the screen's own size."""
    width, height, pixels = picture
    for y in range(0, height, 3):
        row = y * width * 3
        for x in range(0, width, 3):
            if (x >= 640 or y >= 480) and pixels[row + x * 3:row + x * 3 + 3] != b"\0\0\0":
                return True
    return False


def process_ended(pid):
    """No such process any more, or one that has ended and waits only for
    its parent to hear of it."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


class ForeignWindow(unittest.TestCase):
    """A plain X window made here, as a screensaver makes one."""

    program = "prismo"

    def setUp(self):
        self.x = XServer(self, size="1024x768x24")
        self.folder = temp_dir(self)
        self.temp = os.path.join(self.folder, "tmp")
        os.mkdir(self.temp)
        self.connection = xdisplay.Display(self.x.display)
        self.addCleanup(self.connection.close)

    def make_window(self):
        screen = self.connection.screen()
        window = screen.root.create_window(0, 0, WINDOW_SIZE[0], WINDOW_SIZE[1], 0,
                                           screen.root_depth, X.InputOutput, X.CopyFromParent,
                                           background_pixel=screen.black_pixel)
        window.map()
        self.connection.sync()
        return window

    def start(self, window_id, arguments=(), **settings):
        self.stdout = os.path.join(self.folder, "stdout")
        self.stderr = os.path.join(self.folder, "stderr")
        env = self.x.env(clean_env(XSCREENSAVER_WINDOW=window_id, TMPDIR=self.temp,
                                   SDL_VIDEODRIVER="x11", **settings))
        with open(self.stdout, "w") as out, open(self.stderr, "w") as err:
            run = subprocess.Popen([binary(self.program)] + list(arguments), env=env,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        self.addCleanup(self.kill_left_over, run)
        return run

    def kill_left_over(self, run):
        if run.poll() is None:
            run.kill()
        run.wait()

    def drawn(self, window):
        shot = os.path.join(self.folder, "shot.ppm")
        picture = self.x.look_until(hex(window.id), shot,
                                    lambda p, _: a_figure(p) and fills_the_window(p), TIMEOUT)
        self.assertIsNotNone(picture, "no figure filling the window")

    def ended(self, run, status, line=None):
        self.assertEqual(run.wait(TIMEOUT), status)
        with open(self.stdout) as f:
            self.assertEqual(f.read(), "", "no text screen on standard output")
        with open(self.stderr) as f:
            said = f.read()
        self.assertEqual(said, "%s: %s\n" % (self.program, line) if line else "", said)
        self.assertEqual(os.listdir(self.temp), [], "nothing left behind")

    def still_there(self, window):
        """The screensaver's window outlives the hack, as it was: mapped,
        at its size."""
        attributes = window.get_attributes()
        geometry = window.get_geometry()
        self.assertEqual(attributes.map_state, X.IsViewable)
        self.assertEqual((geometry.width, geometry.height), WINDOW_SIZE)

    # How the screensaver's command line reaches the hack: none, its speed
    # option as the settings dialog gives it, the dialog's preview, which
    # names the window on the command line too, Debian's list of hacks,
    # which starts each with --root, and the options xscreensaver may give
    # any hack; and -speed in pixels a second, as written by hand.
    COMMAND_LINES = {
        "none": lambda program, window: [],
        "slider_faster": lambda program, window: speed_option(program, speed_slider(program)[3] + 2),
        "preview": lambda program, window: speed_option(program) + ["--window-id", window],
        "debian_list": lambda program, window: ["--root"] + speed_option(program),
        "common_options": lambda program, window: ["-root", "-window", "-mono", "-install",
                                                   "-fps", "-visual", "default", "-delay",
                                                   "20000"],
        "speed_by_hand": lambda program, window: ["-speed", "400000"],
    }

    def test_draws_in_the_window_until_it_is_destroyed(self):
        for name, line in self.COMMAND_LINES.items():
            with self.subTest(command_line=name):
                window = self.make_window()
                run = self.start(hex(window.id), line(self.program, hex(window.id)))
                self.drawn(window)
                window.destroy()
                self.connection.sync()
                self.ended(run, 1, "the window was destroyed")

    def test_sigterm_ends_it_and_leaves_the_window(self):
        window = self.make_window()
        run = self.start(str(window.id))  # the id in decimal
        self.drawn(window)
        run.send_signal(signal.SIGTERM)
        self.ended(run, -signal.SIGTERM)  # 143 to a shell
        self.still_there(window)

    def test_a_window_that_is_not_there_is_named(self):
        window = self.make_window()
        gone = hex(window.id)
        window.destroy()
        self.connection.sync()
        run = self.start(gone)
        self.ended(run, 1, "XSCREENSAVER_WINDOW=%s names no window" % gone)

    def test_opengl_is_loaded_only_where_the_frames_use_it(self):
        # Xvfb has no direct rendering: the frames go to the window's own
        # surface, as in a window of the program's own, and no GL driver is
        # mapped (they alone hold tens of megabytes). Where SDL is told to
        # accelerate, the window is taken with OpenGL and drawn in just the
        # same.
        for accelerate, with_gl in (("", False), ("1", True)):
            with self.subTest(SDL_FRAMEBUFFER_ACCELERATION=accelerate):
                window = self.make_window()
                run = self.start(hex(window.id), SDL_FRAMEBUFFER_ACCELERATION=accelerate)
                self.drawn(window)
                with open("/proc/%d/maps" % run.pid) as f:
                    drivers = sorted({line.split()[-1] for line in f
                                      if re.search(r"/(libGLX?|libLLVM)[^/]*\.so|_dri\.so", line)})
                self.assertEqual(bool(drivers), with_gl, drivers)
                window.destroy()
                self.connection.sync()
                self.ended(run, 1, "the window was destroyed")

    def test_a_stray_option_is_refused(self):
        window = self.make_window()
        run = self.start(hex(window.id), ["--root", "-bogus"])
        self.assertEqual(run.wait(TIMEOUT), 2)
        with open(self.stderr) as f:
            said = f.read()
        self.assertIn('not "-bogus"', said)
        self.assertEqual(said.count("\n"), 1, said)
        self.still_there(window)

    def test_the_speed_slider_runs_from_slow_to_fast_about_the_default(self):
        # Its default is the watched speed, a step of the machine's, in the
        # slider's middle third; both of its ends are taken.
        arg, low, high, default = speed_slider(self.program)
        self.assertEqual(arg, "-speed-step %")
        self.assertTrue(low + (high - low) / 3 <= default <= high - (high - low) / 3,
                        (low, high, default))
        for value in (low, high):
            with self.subTest(slider=value):
                window = self.make_window()
                run = self.start(hex(window.id), speed_option(self.program, value),
                                 PRISMO_CLOCK=FIGURE_SOON)
                self.drawn(window)
                run.send_signal(signal.SIGTERM)
                self.ended(run, -signal.SIGTERM)
                window.destroy()


class VgaForeignWindow(ForeignWindow):
    program = "vgaprism"


class Screensaver(unittest.TestCase):
    """xscreensaver itself, told to blank the screen and to stop. It runs
    no hacks as root: where the test is root, it runs as nobody, with the
    program copied where nobody may run it."""

    program = "prismo"

    def setUp(self):
        self.x = XServer(self, size="1024x768x24")
        self.home = temp_dir(self)
        os.chmod(self.home, 0o755)
        self.hack = os.path.join(self.home, self.program)
        shutil.copy(binary(self.program), self.hack)
        self.as_user = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for path in (self.home, self.hack):
                os.chown(path, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid,
                            "--regid=%d" % nobody.pw_gid, "--clear-groups"]
        command = " ".join([self.hack, "--root"] + speed_option(self.program))
        with open(os.path.join(self.home, ".xscreensaver"), "w") as f:
            f.write("mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\n"
                    "splash: False\ndpmsEnabled: False\ntimeout: 1:00:00\n"
                    "programs: %s \\n\\\n" % command)
        self.env = self.x.env(clean_env(HOME=self.home))
        self.env.pop("XSCREENSAVER_WINDOW", None)
        self.log = os.path.join(self.home, "log")
        with open(self.log, "w") as log:
            self.daemon = subprocess.Popen(self.as_user + ["xscreensaver", "--no-splash",
                                                           "--verbose"],
                                           env=self.env, stdin=subprocess.DEVNULL,
                                           stdout=log, stderr=log)
        self.addCleanup(self.stop_daemon)

    def command(self, *args):
        return subprocess.run(self.as_user + ["xscreensaver-command"] + list(args),
                              env=self.env, capture_output=True, text=True, timeout=TIMEOUT)

    def stop_daemon(self):
        if self.daemon.poll() is None:
            self.command("-exit")
            try:
                self.daemon.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()

    def said(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def hack_pid(self):
        """The pid xscreensaver says it gave the hack."""
        found = re.search(r'forked "%s[^"]*" in pid (\d+) on window' % re.escape(self.hack),
                          self.said())
        return int(found.group(1)) if found else None

    def test_blanks_with_a_figure_and_stops_with_nothing_left(self):
        activated = wait_until(lambda: self.command("-activate").returncode == 0)
        self.assertTrue(activated, "xscreensaver did not answer:\n" + self.said())
        pid = wait_until(self.hack_pid)
        self.assertIsNotNone(pid, "the hack was not run:\n" + self.said())
        shot = os.path.join(self.home, "root.ppm")
        picture = self.x.look_until("root", shot, lambda p, _: a_figure(p), TIMEOUT)
        self.assertIsNotNone(picture, "no figure on the screen:\n" + self.said())
        self.assertEqual(self.command("-deactivate").returncode, 0)
        self.assertTrue(wait_until(lambda: process_ended(pid)),
                        "the hack is still there:\n" + self.said())
        self.assertNotIn(self.program + ":", self.said(), "the hack had nothing to say")


class VgaScreensaver(Screensaver):
    program = "vgaprism"


if __name__ == "__main__":
    unittest.main()
