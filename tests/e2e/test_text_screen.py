"""The text screen survives what happens to the terminal: Ctrl-Z and fg, a
resize, a terminal too small for it. A real shell in a real terminal."""
import unittest

from support import Tmux, binary, clean_env, text_at, title_texts

TITLES = {"prismo": title_texts("any key to begin/resume..."),
          "vgaprism": title_texts("any key to begin/resume:")}


class TextScreen(unittest.TestCase):
    def shell(self, program, width=80, height=25):
        term = Tmux("bash --norc --noprofile", env=clean_env(PRISMO_DISPLAY="headless", PS1="$ "),
                    width=width, height=height)
        self.addCleanup(term.close)
        term.send(binary(program), "Enter")
        return term

    def ends(self, term):
        """ESC at the title ends the run: the shell has the terminal again."""
        term.send("Escape")
        back = lambda: term.tmux("display-message", "-p", "#{pane_current_command}").strip()
        self.assertTrue(term.wait_for(lambda _: back() == "bash"), term.screen())
        term.send("echo ended-$?", "Enter")
        self.assertTrue(term.wait_for(lambda s: "ended-0" in "\n".join(s)), term.screen())

    def title_shown(self, term, program):
        def shown(screen):
            return all(text_at(screen, r, c, len(t)) == t for r, c, t in TITLES[program])
        return term.wait_for(shown)

    def test_ctrl_z_fg_and_a_resize_show_the_title_again(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                term = self.shell(program)
                self.assertTrue(self.title_shown(term, program), term.screen())
                before, cursor = term.screen(), term.cursor()
                term.send("C-z")
                self.assertTrue(term.wait_for(lambda s: any("Stopped" in l for l in s)))
                term.send("clear; fg", "Enter")
                self.assertTrue(self.title_shown(term, program), term.screen())
                self.assertTrue(term.wait_for(lambda s: s == before), term.screen())
                self.assertEqual(term.cursor(), cursor)
                term.tmux("resize-window", "-x", "100", "-y", "30")
                self.assertTrue(term.wait_for(lambda s: len(s) >= 30 and s[:25] == before[:25]),
                                term.screen())
                self.assertEqual(term.cursor(), cursor)
                self.ends(term)

    def test_a_terminal_says_it_is_too_small_only_where_it_cuts_text(self):
        # The title's text is on rows 4-18, up to column 61 (counted from 1).
        cases = [((80, 24), None), ((62, 18), None),
                 ((80, 17), "80x25 needed: terminal too small (80x17)"),
                 ((60, 25), "80x25 needed: terminal too small (60x25)"),
                 ((40, 12), "80x25 needed: terminal too small (40x12)"),
                 ((20, 12), "80x25 needed: termin")]
        for (width, height), note in cases:
            with self.subTest(size=(width, height)):
                term = self.shell("prismo", width=width, height=height)
                if note is None:
                    self.assertTrue(self.title_shown(term, "prismo"), term.screen())
                    self.assertTrue(term.wait_for(lambda s: "Report problems" in s[11]))
                    colours = term.tmux("capture-pane", "-p", "-e")
                    self.assertNotIn("\x1b[7m", colours, "nothing in reverse video")
                    self.assertNotIn("small", "\n".join(term.screen()))
                else:
                    self.assertTrue(term.wait_for(lambda s: s[height - 1] == note), term.screen())
                    self.assertTrue(all(len(line) <= width for line in term.screen()))
                term.close()

    def test_a_small_terminal_shows_the_top_left_and_says_so(self):
        term = self.shell("prismo", width=40, height=10)
        self.assertTrue(term.wait_for(lambda s: "too small" in s[9]), term.screen())
        screen = term.screen()
        self.assertEqual(text_at(screen, 4, 25, 16), "R A Z E D I D U")
        self.assertTrue(all(len(line) <= 40 for line in screen), "nothing wraps")
        term.tmux("resize-window", "-x", "80", "-y", "25")
        self.assertTrue(self.title_shown(term, "prismo"), term.screen())
        self.assertTrue(term.wait_for(lambda s: not any("too small" in l for l in s)),
                        term.screen())
        self.ends(term)


if __name__ == "__main__":
    unittest.main()
