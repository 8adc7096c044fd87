"""A key already down when the window gets the keyboard gives nothing until
it is let go: started with no terminal (the window opens at once) while a
launcher's or a shell's key is still held, or given the keyboard back while
a key pressed elsewhere is held. The server's repeats of that key reach the
window, and the run neither ends nor moves on; once the key is let go, a
real press of it does what it always does."""
import os
import signal
import subprocess
import unittest

from support import binary, clean_env, temp_dir, wait_for_file, wait_until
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
            looked = x.run("import", "-window", window, "ppm:" + shot)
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


if __name__ == "__main__":
    unittest.main()
