"""Keys typed into a real terminal (tmux) while the programs draw."""
import glob
import os
import time
import unittest

from support import PaneRun, png_header, temp_dir

# A lone ESC followed, a little later, by another key: two keys, not
# Alt+key. Slow drawing looks at the keyboard seldom, which is where the
# two used to be joined.
ESC_THEN_KEY = [
    # speed, seconds between ESC and the next key
    ("5000", 0.1),
    ("5000", 0.3),
    ("max", 0.1),
    ("max", 0.3),
]


class EscThenKey(unittest.TestCase):
    def test_esc_ends_the_run_even_when_a_key_follows_soon(self):
        for program in ("prismo", "vgaprism"):
            for speed, gap in ESC_THEN_KEY:
                with self.subTest(program=program, speed=speed, gap=gap):
                    run = PaneRun(self, program, PRISMO_DISPLAY="headless", PRISMO_SPEED=speed)
                    run.wait_for_title()
                    run.term.send("Space")
                    time.sleep(0.3)  # the figure is begun and well into a stroke
                    run.term.send("Escape")
                    time.sleep(gap)
                    run.term.send("x")
                    self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                    run.term.close()


def sent(*text):
    """The bytes of text as tmux send-keys -H takes them."""
    return ["%02x" % byte for byte in "".join(text).encode()]


class TerminalHotkeys(unittest.TestCase):
    """The machine's hotkeys as an xterm sends them: Ctrl+F12 faster, Ctrl+F11
    slower, told in the terminal's title; Ctrl+F5 a screenshot."""

    def test_speed_and_screenshot_from_the_terminal(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                folder = temp_dir(self)
                run = PaneRun(self, program, PRISMO_DISPLAY="terminal", PRISMO_TERMINAL="symbols",
                              PRISMO_SPEED="5000", PRISMO_SAVE=folder)
                run.wait_for_title()
                run.term.send("Space")

                def title():
                    return run.term.tmux("display-message", "-p", "#{pane_title}").strip()

                def titled(text):
                    return run.term.wait_for(lambda _: title() == text, 30)

                run.term.send("-H", *sent("\x1b[24;5~"))
                self.assertTrue(titled(program + " \u2014 5.5 k pixels/s"), title())
                run.term.send("-H", *sent("\x1b[23;5~", "\x1b[23;5~"))
                self.assertTrue(titled(program + " \u2014 2.8 k pixels/s"), title())
                run.term.send("-H", *sent("\x1b[15;5~"))
                shot = os.path.join(folder, program + "-shot-00001.png")
                self.assertTrue(run.term.wait_for(lambda _: os.path.exists(shot), 30),
                                os.listdir(folder))
                self.assertEqual(png_header(shot), (640, 480, 4, 3))
                self.assertEqual(glob.glob(os.path.join(folder, ".*")), [],
                                 "nothing half-written left")
                run.term.send("Escape")
                self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                run.term.close()


if __name__ == "__main__":
    unittest.main()
