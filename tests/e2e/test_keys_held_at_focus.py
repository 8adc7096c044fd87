"""A key already down when the window gets the keyboard gives nothing until
it is let go: started with no terminal (the window opens at once) while a
launcher's or a shell's key is still held, or given the keyboard back while
a key pressed elsewhere is held. The server's repeats of that key reach the
window, and the run neither ends nor moves on; once the key is let go, a
real press of it does what it always does. Under X (Xvfb) and on Wayland
(Weston nested in Xvfb, which repeats nothing to a window that never saw
the press)."""
import os
import re
import signal
import subprocess
import unittest

import test_wayland
from support import binary, clean_env, read_ppm, temp_dir, wait_for_file, wait_until
from test_launcher import text_rows_lit, title_rows
from xserver import KeyWatch, XServer, start_openbox, start_xterm

# The server's repeats of the held key that the window must have been
# given before it is looked at: several, each a press to the old code.
REPEATS = 5

# (program, key held, window manager, where the window gets the keyboard):
# "start": the key is down before the program starts; "back": the figures
# are drawing, another window takes the keyboard, the key goes down there,
# and the program's window is given the keyboard back.
CASES = [
    ("prismo", "Escape", False, "start"),
    ("prismo", "Escape", True, "start"),
    ("prismo", "space", True, "start"),
    ("prismo", "Return", False, "start"),
    ("prismo", "KP_Enter", True, "start"),
    ("vgaprism", "Escape", True, "start"),
    ("vgaprism", "space", False, "start"),
    ("prismo", "Escape", True, "back"),
    ("vgaprism", "Escape", True, "back"),
]


def many_coloured(picture):
    width, height, pixels = picture
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3 * 97)}) > 4


class KeysHeldAtFocus(unittest.TestCase):
    def test_a_key_down_when_the_window_gets_the_keyboard_is_no_press(self):
        for program, key, window_manager, where in CASES:
            with self.subTest(program=program, key=key, window_manager=window_manager,
                              where=where):
                self.held_case(program, key, window_manager, where)

    def held_case(self, program, key, window_manager, where):
        x = XServer(self)
        if window_manager:
            start_openbox(self, x)
        folder = temp_dir(self)
        status = os.path.join(folder, "status")
        shot = os.path.join(folder, "shot.ppm")
        down = []

        def key_down():
            x.run("xdotool", "keydown", key)
            down.append(key)

        def key_up():
            if down:
                x.run("xdotool", "keyup", down.pop())

        self.addCleanup(key_up)  # never left down for the next case
        if where == "start":
            key_down()
        # As a launcher starts it: no terminal, so the window opens at once.
        script = "%s > %s/out 2>&1; echo $? > %s" % (binary(program), folder, status)
        process = subprocess.Popen(["setsid", "sh", "-c", script], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=x.env(clean_env()))
        self.addCleanup(process.wait, 10)
        self.addCleanup(lambda: os.killpg(process.pid, signal.SIGTERM)
                        if process.poll() is None else None)
        window = x.find_window(program, alive=process)
        self.assertIsNotNone(window, "no window: the run ended with status %r"
                             % wait_for_file(status, 1.0))

        def shows_title():
            if process.poll() is not None:
                return False
            try:
                looked = x.run("import", "-window", window, "ppm:" + shot, timeout=10)
            except subprocess.TimeoutExpired:  # the window went as it was looked at
                return False
            return looked.returncode == 0 and text_rows_lit(shot) == title_rows(program)

        self.assertTrue(wait_until(shows_title, 30, alive=process),
                        "no title: the held key moved the run on or ended it (status %r)"
                        % wait_for_file(status, 1.0))
        if where == "back":
            x.key(window, "space")
            self.assertIsNotNone(x.look_until(window, shot, lambda p, _: many_coloured(p)),
                                 "the figures")
            # Another window takes the keyboard (openbox gives it to a new
            # one), the key goes down there, and the program's window gets
            # the keyboard back, as Alt+Tab or a click gives it.
            other, other_window = start_xterm(x, ["sleep", "600"], clean_env())
            self.addCleanup(other.wait, 10)
            self.addCleanup(other.terminate)
            self.assertTrue(wait_until(lambda: x.run("xdotool", "getwindowfocus").stdout.strip()
                                       == other_window), "the other window has the keyboard")
            key_down()
            x.run("xdotool", "windowactivate", "--sync", window)
        watch = KeyWatch(x, window)
        self.addCleanup(watch.close)
        self.assertTrue(wait_until(lambda: watch.presses() >= REPEATS, alive=process),
                        "the held key's repeats reached the window: %d, the run ended with "
                        "status %r" % (watch.count, wait_for_file(status, 1.0)))
        self.assertFalse(os.path.exists(status), "the held key ended the run")
        if where == "start":
            self.assertTrue(shows_title(), "the held key moved the run on from the title")
        key_up()
        # Now a press of the key is a key as any other.
        x.key(window, key)
        if key != "Escape":
            self.assertIsNotNone(x.look_until(window, shot, lambda p, _: many_coloured(p)),
                                 "the press moved the run on to the figures")
            x.key(window, "Escape")
        self.assertEqual(wait_for_file(status, 30), "0\n")
        with open(os.path.join(folder, "out")) as f:
            self.assertEqual(f.read(), "")


# (program, key held, its evdev code): on Wayland, under Weston nested in
# Xvfb, the key held on the X server is down in Weston's seat when the
# program's window gets the keyboard.
WAYLAND_CASES = [
    ("prismo", "Escape", 1),
    ("vgaprism", "space", 57),
]


class KeysHeldAtFocusOnWayland(unittest.TestCase):
    def test_a_key_down_when_the_window_gets_the_keyboard_is_no_press(self):
        for program, key, code in WAYLAND_CASES:
            with self.subTest(program=program, key=key):
                self.held_case(program, key, code)

    def held_case(self, program, key, code):
        x = XServer(self)
        weston = test_wayland.Weston(self, "x11", x)

        def output_window():
            found = x.run("xdotool", "search", "--onlyvisible", "--class",
                          "^Weston Compositor$").stdout.split()
            return found[0] if found else None

        screen = wait_until(output_window, alive=weston.process)
        self.assertIsNotNone(screen, "Weston's output in the X server")
        x.run("xdotool", "windowfocus", "--sync", screen)
        folder = temp_dir(self)
        status = os.path.join(folder, "status")
        shot = os.path.join(folder, "shot.ppm")
        x.run("xdotool", "keydown", key)
        down = [key]
        self.addCleanup(lambda: down and x.run("xdotool", "keyup", down.pop()))
        script = "%s > %s/out 2>&1; echo $? > %s" % (binary(program), folder, status)
        process = subprocess.Popen(["setsid", "sh", "-c", script], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=weston.env())
        self.addCleanup(process.wait, 10)
        self.addCleanup(lambda: os.killpg(process.pid, signal.SIGTERM)
                        if process.poll() is None else None)

        def title(picture, _=None):
            if not test_wayland.shown(picture):
                return False
            window = test_wayland.part(picture, test_wayland.window_box(picture))
            return test_wayland.text_rows_lit(window) == title_rows(program)

        self.assertIsNotNone(x.look_until(screen, shot, title), "the title in the window")
        # The window has the keyboard, the key down all the while: Weston
        # tells the program of it, its keyboard's focus and the keys down.
        entered = re.compile(r"ev (wl_keyboard@\d+)\.enter\(")
        keyboard = wait_until(lambda: entered.search(weston.said()), alive=process)
        self.assertIsNotNone(keyboard, "the window got the keyboard")
        self.assertIsNotNone(x.look_until_still(screen, shot, 1.0), "the title, still")
        self.assertTrue(title(read_ppm(shot)),
                        "the held key moved the run on from the title")
        self.assertFalse(os.path.exists(status), "the held key ended the run")
        x.run("xdotool", "keyup", down.pop())
        # Let go, it is told the key's release, never having been told of a
        # press: down since before the window had the keyboard.
        key_event = r"ev %s\.key\(\d+, \d+, %d, %%d\)" % (keyboard.group(1), code)
        self.assertTrue(wait_until(lambda: re.search(key_event % 0, weston.said())),
                        "the release of the held key, told to the window")
        self.assertNotRegex(weston.said(), key_event % 1)
        x.run("xdotool", "key", key)
        if key != "Escape":
            self.assertIsNotNone(x.look_until(screen, shot, lambda p, _: len(
                test_wayland.colours(p)) > 3), "the press moved the run on to the figures")
            x.run("xdotool", "key", "Escape")
        self.assertEqual(wait_for_file(status, 30), "0\n")


if __name__ == "__main__":
    unittest.main()
