"""vgaprism in a real 80x25 terminal (tmux): its title, its runtime error."""
import os
import time
import unittest

from support import PaneRun, temp_dir, text_at, title_texts

TITLE = title_texts("any key to begin/resume:")
ERROR_LINE = "Illegal function call in module vgaprism at address "


class Title(unittest.TestCase):
    def test_title_at_its_cells_and_esc_leaves_the_cursor_on_row_19(self):
        run = PaneRun(self, "vgaprism", PRISMO_DISPLAY="headless")
        run.wait_for_title()
        run.term.send("Escape")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        screen = run.term.screen()
        for row, column, text in TITLE:
            self.assertEqual(text_at(screen, row, column, len(text)), text, (row, screen))
            self.assertEqual(text_at(screen, row, 1, column - 1).strip(), "", row)
        self.assertRegex(text_at(screen, 6, 22, 40), r"^\((GCC|Clang) \d+\.\d+\.\d+ version\)")
        self.assertEqual(text_at(screen, 6, 1, 21).strip(), "")
        for row in [1, 2, 3, 5, 7, 13] + list(range(19, 26)):
            self.assertEqual(screen[row - 1].strip(), "", row)
        self.assertEqual(run.term.cursor(), (18, 0, True), "row 19, column 1")

    def test_esc_while_drawing_restores_text_mode(self):
        run = PaneRun(self, "vgaprism", PRISMO_DISPLAY="headless", PRISMO_SPEED="100000")
        run.wait_for_title()
        run.term.send("a")
        time.sleep(0.3)
        run.term.send("Escape")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        self.assertTrue(all(line.strip() == "" for line in run.term.screen()))


class RefusedMode(unittest.TestCase):
    def check_report(self, screen):
        line = screen[19]
        self.assertTrue(line.startswith(ERROR_LINE), screen)
        self.assertRegex(line[len(ERROR_LINE):], r"^[0-9A-F]{4}:[0-9A-F]{4}\s*$")
        self.assertEqual(text_at(screen, 4, 25, 23), "R A Z E D I D U R E Z O")

    def test_on_the_terminal_the_report_waits_for_a_key(self):
        for adapter in ("none", "ega"):
            with self.subTest(adapter=adapter):
                run = PaneRun(self, "vgaprism", PRISMO_ADAPTER=adapter)
                run.wait_for_title()
                run.term.send("x")
                self.assertTrue(run.term.wait_for(
                    lambda s: s[21].startswith("Hit any key to return to system")),
                    run.term.screen())
                self.check_report(run.term.screen())
                self.assertEqual(run.term.screen()[20].strip(), "")
                time.sleep(1.0)
                self.assertFalse(run.finished(), "waits for a key")
                run.term.send("q")
                self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                self.assertEqual(run.term.screen()[21].strip(), "Hit any key to return to system",
                                 "the key is not echoed")
                run.term.close()

    def test_keys_typed_before_the_prompt_do_not_answer_it(self):
        run = PaneRun(self, "vgaprism", PRISMO_ADAPTER="none")
        run.wait_for_title()
        run.term.send("x", "y", "z")
        self.assertTrue(run.term.wait_for(lambda s: s[21].startswith("Hit any key")))
        time.sleep(1.0)
        self.assertFalse(run.finished())
        run.term.send("q")
        self.assertEqual(run.ended()["status"], 0)

    def test_with_output_redirected_no_prompt_and_no_wait(self):
        output = os.path.join(temp_dir(self), "out")
        run = PaneRun(self, "vgaprism", stdout_file=output, PRISMO_ADAPTER="none")
        time.sleep(0.5)
        run.term.send("x")
        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
        with open(output, "rb") as f:
            text = f.read().decode()
        self.assertIn("any key to begin/resume:\n\n" + ERROR_LINE, text)
        self.assertNotIn("Hit any key", text)
        self.assertNotIn("\x1b", text)


if __name__ == "__main__":
    unittest.main()
