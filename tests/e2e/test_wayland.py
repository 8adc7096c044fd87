"""Both programs on Wayland, under a real compositor (Weston): nested in an
X server (its x11 backend has a seat, and the X screen shows what Weston
shows), the window is a Wayland one and its keys come through Weston;
under Weston's headless backend (no seat), where SDL's Wayland driver
cannot work, another display takes its place, and says why."""
import glob
import os
import signal
import subprocess
import time
import unittest

from support import PaneRun, binary, clean_env, read_ppm, temp_dir, wait_for_file, wait_until
from test_launcher import title_rows
from xserver import XServer

# Weston's background, a colour the programs never show: what is not
# this is the window.
BACKGROUND = b"\x30\x60\x90"
GREY = b"\xaa\xaa\xaa"  # the text screen's colour
# The output nested in the 1280x1024 X screen.
OUTPUT = (1280, 1000)
SOCKET = "prismo-wayland"


class Weston:
    """A Weston of the test's own, with a runtime folder of its own, up once
    its socket is there."""

    def __init__(self, test, backend, x=None):
        self.runtime = temp_dir(test)
        os.chmod(self.runtime, 0o700)
        self.log = os.path.join(self.runtime, "weston.log")
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff%s\n"
                    "panel-position=none\nlocking=false\n" % BACKGROUND.hex())
        env = clean_env(XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DISPLAY", None)
        if x:
            env["DISPLAY"] = x.display
        # The protocol is logged: what the program asks of the compositor.
        self.process = subprocess.Popen(
            ["weston", "--backend=%s-backend.so" % backend, "--socket=" + SOCKET,
             "--config=" + config, "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1],
             "--logger-scopes=log,proto", "--log=" + self.log],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        test.addCleanup(self.stop)
        socket = os.path.join(self.runtime, SOCKET)
        if not wait_until(lambda: os.path.exists(socket), alive=self.process):
            raise AssertionError("Weston did not come up:\n" + self.said())

    def said(self):
        if not os.path.exists(self.log):
            return ""
        with open(self.log, errors="replace") as f:
            return f.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)

    def env(self, **settings):
        """A program's environment on this compositor alone: no X server."""
        env = clean_env(WAYLAND_DISPLAY=SOCKET, XDG_RUNTIME_DIR=self.runtime, **settings)
        env.pop("DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        return env


def window_box(picture):
    """(left, top, width, height) of what is not Weston's background, the
    pointer left out (rows and columns with fewer than 64 such pixels)."""
    width, height, pixels = picture

    def other(x, y):
        return pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] != BACKGROUND

    rows = [y for y in range(height) if sum(other(x, y) for x in range(0, width, 2)) >= 32]
    columns = [x for x in range(width) if sum(other(x, y) for y in range(0, height, 2)) >= 32]
    if not rows or not columns:
        return None
    return columns[0], rows[0], columns[-1] + 1 - columns[0], rows[-1] + 1 - rows[0]


def shown(picture, size=None):
    """A window of that size (any at the screen's 4:3 shape, at least
    640x480, when not given) is on Weston's output, and no more."""
    box = window_box(picture)
    if box is None:
        return False
    if size:
        return box[2:] == size
    width, height = box[2:]
    return width >= 640 and width * 3 == height * 4 and box[2:] != OUTPUT


def part(picture, box):
    width, _, pixels = picture
    left, top, w, h = box
    rows = [pixels[((top + y) * width + left) * 3:((top + y) * width + left + w) * 3]
            for y in range(h)]
    return w, h, b"".join(rows)


def text_rows_lit(picture):
    """For each of the 25 text rows, whether any pixel in it is light grey."""
    width, height, pixels = picture
    return [any(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == GREY
                for y in range(row * height // 25, (row + 1) * height // 25)
                for x in range(0, width, 2))
            for row in range(25)]


def colours(picture):
    """The colours of every 97th pixel but the greys (the text screen's,
    and what scaling makes of them)."""
    pixels = picture[2]
    return {pixels[i:i + 3] for i in range(0, len(pixels), 3 * 97)
            if not pixels[i] == pixels[i + 1] == pixels[i + 2]}


class NestedWeston(unittest.TestCase):
    """Weston in a window of an X server; the programs see only Weston."""

    def setUp(self):
        self.x = XServer(self)
        self.weston = Weston(self, "x11", self.x)
        # Weston names its window in a way xdotool's --name does not read.
        def output_window():
            found = self.x.run("xdotool", "search", "--onlyvisible", "--class",
                               "^Weston Compositor$")
            return found.stdout.split()[0] if found.stdout.split() else None

        self.screen = wait_until(output_window, alive=self.weston.process)
        self.assertIsNotNone(self.screen, "Weston's output in the X server")
        # Weston's window has the X server's keys from the start: given them
        # later, Weston would hand its keyboard back to whatever had it
        # before the program's window came.
        self.x.run("xdotool", "windowfocus", "--sync", self.screen)
        self.folder = temp_dir(self)
        self.shot = os.path.join(self.folder, "shot.ppm")

    def start(self, program, **settings):
        """The program as a launcher starts it: no terminal, so the window
        shows the title too, and keys come from the window alone."""
        self.status = os.path.join(self.folder, "status")
        self.err = os.path.join(self.folder, "err")
        script = "%s > %s/out 2> %s; echo $? > %s" % (binary(program), self.folder, self.err,
                                                      self.status)
        process = subprocess.Popen(["setsid", "sh", "-c", script], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=self.weston.env(**settings))
        self.addCleanup(process.wait, 10)
        self.addCleanup(lambda: os.killpg(process.pid, signal.SIGTERM) if process.poll() is None
                        else None)

    def look_until(self, wanted, what):
        """The X screen, looked at until wanted(picture) holds."""
        picture = self.x.look_until(self.screen, self.shot, lambda p, _: wanted(p))
        if picture is None:
            asked = [line for line in self.weston.said().splitlines()
                     if "xdg_toplevel" in line or "wl_keyboard" in line]
            self.fail("%s; the window's last dealings with Weston:\n%s"
                      % (what, "\n".join(asked[-40:])))
        return picture

    def key(self, *keys):
        """Keys pressed on the X server, which gives them to Weston."""
        self.x.run("xdotool", "key", "--delay", "30", *keys)

    def test_title_figures_full_screen_and_esc_in_a_wayland_window(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                self.run_once(program)

    def run_once(self, program):
        self.start(program)

        def title(picture):
            return shown(picture) and \
                text_rows_lit(part(picture, window_box(picture))) == title_rows(program)

        picture = self.look_until(title, "the title in a 4:3 window")
        box = window_box(picture)
        said = self.weston.said()
        self.assertIn('set_app_id("%s")' % program, said, "the app id is the program's name")
        self.assertIn('set_title("%s")' % program, said)
        # The key through Weston's seat to the program.
        self.key("space")
        self.look_until(lambda p: window_box(p) == box and len(colours(part(p, box))) > 3,
                        "a many-coloured figure in the same window")
        self.key("alt+Return")
        self.look_until(lambda p: window_box(p) == (0, 0) + OUTPUT and len(colours(p)) > 3,
                        "Alt+Enter: the figures fill Weston's output")
        self.assertIn("set_fullscreen", self.weston.said())
        self.key("alt+Return")
        self.look_until(lambda p: shown(p, box[2:]), "Alt+Enter again: the window as it was")
        self.key("Escape")
        self.assertEqual(wait_for_file(self.status, 30), "0\n")
        with open(self.err) as f:
            self.assertEqual(f.read(), "", "nothing passed over, nothing lost")
        self.look_until(lambda p: window_box(p) is None, "ESC: the window is gone")

    def requests(self, what):
        """The program's requests of Weston that name what, in order, as
        Weston logs them (the program's client is the one that named its
        window)."""
        asked = [line.split("] client ", 1)[1].split(" rq ", 1)
                 for line in self.weston.said().splitlines() if " rq " in line]
        named = [client for client, request in asked if 'set_app_id("prismo")' in request]
        return [request for client, request in asked
                if named and client == named[0] and what in request]

    def ended(self):
        return wait_for_file(self.status, 30)

    def escape_until_taken(self):
        """ESC until the program takes one: repeats may have filled the
        keyboard buffer, which drops keys while full, as a PC's does."""
        self.assertTrue(wait_until(lambda: self.key("Escape") or wait_for_file(self.status, 1.0),
                                   every=0.1), "ESC was never taken")

    def test_a_key_held_down_repeats_in_a_wayland_window(self):
        # Weston tells the press and the release alone: SDL makes the
        # repeats, at Weston's rate, as the program looks at events.
        folder = temp_dir(self)
        self.start("prismo", PRISMO_SPEED="5000", PRISMO_SAVE=folder)
        self.look_until(shown, "the window")
        figures = lambda: len(glob.glob(os.path.join(folder, "prismo-0*.png")))  # noqa: E731
        # C finishes the figure and begins a new one: each repeat saves one.
        self.x.run("xdotool", "keydown", "c")
        held = wait_until(lambda: figures() >= 4, every=0.1)
        self.x.run("xdotool", "keyup", "c")
        self.assertTrue(held, "the held key did not repeat: %d figures" % figures())
        pressed = [line for line in self.weston.said().splitlines()
                   if "wl_keyboard" in line and ".key(" in line and line.endswith(", 46, 1)")]
        self.assertEqual(len(pressed), 1, "Weston told one press of C:\n" + "\n".join(pressed))
        self.escape_until_taken()
        self.assertEqual(self.ended(), "0\n")

    def test_the_pointer_hides_over_a_drawing_and_shows_when_moved(self):
        self.start("prismo")
        box = window_box(self.look_until(shown, "the window"))
        self.key("space")
        self.look_until(lambda p: len(colours(part(p, box))) > 3, "a figure being drawn")
        # Each of the program's cursors in turn: shown (a surface) or not.
        cursors = lambda: ["nil" not in line for line in self.requests(".set_cursor(")]  # noqa: E731

        def move_to(x, y):
            self.x.run("xdotool", "mousemove", "--window", self.screen, str(box[0] + x),
                       str(box[1] + y))

        move_to(200, 200)
        self.assertTrue(wait_until(lambda: cursors() and not cursors()[-1], every=0.1),
                        "the pointer hides over the picture: %s" % self.requests(".set_cursor("))
        before = len(cursors())
        move_to(260, 240)
        self.assertTrue(wait_until(lambda: any(cursors()[before:]), timeout=5, every=0.1),
                        "the pointer shows when moved: %s" % self.requests(".set_cursor("))
        self.assertTrue(wait_until(lambda: not cursors()[-1], every=0.1),
                        "and hides again once still: %s" % self.requests(".set_cursor("))
        self.key("Escape")
        self.assertEqual(self.ended(), "0\n")

    def test_the_compositor_going_away_ends_the_run_as_a_lost_display(self):
        self.start("prismo")
        self.look_until(shown, "the window")
        self.weston.stop()
        self.assertEqual(wait_for_file(self.status, 30), "1\n")
        with open(self.err) as f:
            self.assertEqual(f.read(), "prismo: lost the connection to the Wayland compositor\n")


class WestonGoingAtTheStart(unittest.TestCase):
    """Weston stopped as the program starts, at moments from before its look
    at the compositor to the window shown (thickest about 40 ms in, where
    SDL loads the GL drivers and libdecor would turn for ever on the dead
    connection, or SDL would read the seat it never heard of): every run
    ends, with status 1 and one line, the compositor lost, or, where it went
    before SDL had it, the window's place refused (no terminal here)."""

    def test_no_run_is_held(self):
        x = XServer(self)
        lost = "prismo: lost the connection to the Wayland compositor\n"
        refused = ["prismo: no terminal, and no window for the text screen: %s\n" % why for why in
                   ('the Wayland compositor at WAYLAND_DISPLAY="%s" does not answer' % SOCKET,
                    'no Wayland compositor answers at WAYLAND_DISPLAY="%s"' % SOCKET)]
        for delay in (0.01, 0.02, 0.03, 0.035, 0.04, 0.045, 0.05, 0.055, 0.06, 0.08, 0.1, 0.15,
                      0.2, 0.3):
            with self.subTest(delay=delay):
                weston = Weston(self, "x11", x)
                wait_until(lambda: x.run("xdotool", "search", "--onlyvisible", "--class",
                                         "^Weston Compositor$").stdout, alive=weston.process)
                program = subprocess.Popen([binary("prismo")], stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                           env=weston.env())
                time.sleep(delay)  # the moment is the point: any one of them
                weston.stop()
                try:
                    _, said = program.communicate(timeout=30)
                except subprocess.TimeoutExpired:
                    program.kill()
                    program.wait()
                    self.fail("held after Weston went")
                self.assertEqual(program.returncode, 1, said)
                self.assertIn(said.decode(), [lost] + refused)


class HeadlessWeston(unittest.TestCase):
    """A compositor with no seat: SDL's Wayland driver would crash there."""

    def setUp(self):
        self.weston = Weston(self, "headless")
        self.passed_over = 'the Wayland compositor at WAYLAND_DISPLAY="%s" has no seat (wl_seat)' \
            % SOCKET

    def test_from_a_terminal_the_terminal_draws_and_says_why(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                # DISPLAY empty: tmux's server would otherwise pass on the caller's.
                env = self.weston.env(DISPLAY="")
                run = PaneRun(self, program, **{k: v for k, v in env.items()
                                                if k in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                                         "DISPLAY")})
                run.wait_for_title()
                run.term.send("Space")
                # The terminal display's picture: the text screen gives way.
                self.assertTrue(run.term.wait_for(lambda s: "R A Z E D" not in s[3], 30),
                                run.term.screen())
                run.term.send("Escape")
                ended = run.ended()
                self.assertEqual(ended["status"], 0, "no crash")
                self.assertTrue(ended["modes_kept"])
                joined = run.term.tmux("capture-pane", "-p", "-J")
                self.assertIn("%s: the window could not open (%s); the terminal display took "
                              "its place" % (program, self.passed_over), joined)
                self.assertEqual(joined.count("could not open"), 1, joined)
                run.term.close()

    def test_with_no_terminal_the_run_ends_saying_why(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                done = subprocess.run([binary(program)], stdin=subprocess.DEVNULL,
                                      capture_output=True, env=self.weston.env(), timeout=60)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), "%s: no terminal, and no window for the "
                                 "text screen: %s\n" % (program, self.passed_over))

    def test_with_an_x_server_too_the_window_opens_there(self):
        x = XServer(self)
        folder = temp_dir(self)
        env = self.weston.env()
        env["DISPLAY"] = x.display
        status = os.path.join(folder, "status")
        err = os.path.join(folder, "err")
        script = "%s > /dev/null 2> %s; echo $? > %s" % (binary("prismo"), err, status)
        process = subprocess.Popen(["setsid", "sh", "-c", script], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=env)
        self.addCleanup(process.wait, 10)
        window = x.find_window("prismo", alive=process)
        self.assertIsNotNone(window, "the window, through X")
        x.key(window, "space")
        x.key(window, "Escape")
        self.assertEqual(wait_for_file(status, 30), "0\n")
        with open(err) as f:
            self.assertEqual(f.read(), 'prismo: %s; the window is shown through X at DISPLAY="%s"\n'
                             % (self.passed_over, x.display))


if __name__ == "__main__":
    unittest.main()
