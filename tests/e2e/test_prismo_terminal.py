"""prismo in a real 80x25 terminal (tmux): title, exits, terminal modes."""
import os
import signal
import time
import unittest

from support import PaneRun, text_at, title_texts

FIXED_TEXTS = title_texts("any key to begin/resume...")
BLANK_ROWS = [1, 2, 3, 5, 7, 13, 19, 20, 21, 22, 23, 24, 25]


def Run(test, **settings):
    return PaneRun(test, "prismo", **settings)


class TitleScreen(unittest.TestCase):
    def test_title_at_its_cells_and_esc_leaves_it(self):
        run = Run(self, PRISMO_DISPLAY="headless")
        run.wait_for_title()
        run.term.send("Escape")
        ended = run.ended()
        self.assertEqual(ended, {"status": 0, "modes_kept": True})
        screen = run.term.screen()
        for row, column, text in FIXED_TEXTS:
            self.assertEqual(text_at(screen, row, column, len(text)), text, (row, screen))
            self.assertEqual(text_at(screen, row, 1, column - 1).strip(), "", row)
        self.assertRegex(text_at(screen, 6, 24, 40), r"^\((GCC|Clang) \d+\.\d+\.\d+ version\)")
        for row, column in [(8, 27), (9, 27), (10, 27), (11, 31), (12, 26)]:
            self.assertEqual(text_at(screen, row, 1, column - 1).strip(), "", row)
            self.assertNotEqual(text_at(screen, row, column, 1), " ", row)
        for row in BLANK_ROWS:
            self.assertEqual(screen[row - 1].strip(), "", row)
        self.assertTrue(run.term.cursor()[2], "cursor shown")

    def test_no_adapter_gives_the_message_at_row_20(self):
        run = Run(self, PRISMO_ADAPTER="none")
        run.wait_for_title()
        run.term.send("x")
        self.assertEqual(run.ended(), {"status": 1, "modes_kept": True})
        screen = run.term.screen()
        self.assertEqual(text_at(screen, 20, 25, 21), "Must have EGA or VGA!")
        self.assertEqual(text_at(screen, 20, 1, 24).strip(), "")
        self.assertEqual(text_at(screen, 4, 25, 23), "R A Z E D I D U R E Z O")

    def test_a_window_asked_for_without_a_desktop_says_why_on_standard_error(self):
        run = Run(self, PRISMO_DISPLAY="window", DISPLAY="", WAYLAND_DISPLAY="",
                  SDL_VIDEODRIVER="x11")
        run.wait_for_title()
        run.term.send("x")
        self.assertEqual(run.ended(), {"status": 1, "modes_kept": True})
        screen = run.term.screen()
        self.assertEqual(text_at(screen, 20, 25, 21), "Must have EGA or VGA!")
        self.assertIn("PRISMO_DISPLAY=headless", "\n".join(screen[20:]))

    def test_keys_typed_at_the_title_are_not_echoed(self):
        run = Run(self, PRISMO_ADAPTER="none")
        run.wait_for_title()
        run.term.send("Up")  # an extended key starts the run like any other
        self.assertEqual(run.ended()["status"], 1)
        screen = "\n".join(run.term.screen())
        self.assertNotIn("[A", screen)
        self.assertNotIn("^[", screen)


class ExitPaths(unittest.TestCase):
    """Every way out leaves the terminal's modes as they were."""

    def drawing(self):
        run = Run(self, PRISMO_DISPLAY="headless", PRISMO_SPEED="200000")
        run.wait_for_title()
        run.term.send("Enter")
        time.sleep(0.3)
        return run

    def test_esc_while_drawing_clears_the_terminal(self):
        run = self.drawing()
        run.term.send("Escape")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        self.assertTrue(all(line.strip() == "" for line in run.term.screen()))
        self.assertEqual(run.term.cursor()[:2], (0, 0))

    def test_ctrl_c_at_the_title(self):
        run = Run(self, PRISMO_DISPLAY="headless")
        run.wait_for_title()
        run.term.send("C-c")
        self.assertEqual(run.ended(), {"status": 128 + signal.SIGINT, "modes_kept": True})

    def test_ctrl_c_while_drawing(self):
        run = self.drawing()
        run.term.send("C-c")
        self.assertEqual(run.ended(), {"status": 128 + signal.SIGINT, "modes_kept": True})

    def test_signals_while_drawing_and_waiting(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            for paused in (False, True):
                with self.subTest(signal=sig, paused=paused):
                    run = self.drawing()
                    if paused:
                        run.term.send("p")
                        time.sleep(0.2)
                    os.kill(run.pid(), sig)
                    self.assertEqual(run.ended(), {"status": 128 + sig, "modes_kept": True})
                    run.term.close()

    def test_bad_setting_stops_before_the_title(self):
        run = Run(self, PRISMO_SPEED="fast")
        self.assertEqual(run.ended(), {"status": 2, "modes_kept": True})
        screen = "\n".join(run.term.screen())
        self.assertIn("PRISMO_SPEED", screen)
        self.assertNotIn("R A Z E", screen)


if __name__ == "__main__":
    unittest.main()
