"""--help and --version, asked of both programs where users ask them: in a
terminal, and with no terminal on a desktop (where any other start opens a
window at once). The answer goes to standard output with status 0, and
nothing else happens: no window, no title, the terminal's modes kept."""
import os
import re
import subprocess
import unittest

from support import HERE, TIMEOUT, PaneRun, binary, clean_env, temp_dir
from xserver import MapWatch, XServer

SETTINGS = ["PRISMO_ADAPTER", "PRISMO_DISPLAY", "PRISMO_TERMINAL", "PRISMO_SPEED",
            "PRISMO_CLOCK", "PRISMO_SAVE", "PRISMO_FIGURES"]


def project_version():
    with open(os.path.join(HERE, "..", "..", "CMakeLists.txt")) as f:
        return re.search(r"project\(prismo VERSION ([0-9.]+)", f.read()).group(1)


def check_answer(test, program, question, text):
    """text is the whole answer to question, as a Linux program gives it."""
    if question == "--version":
        test.assertEqual(text, "%s %s\n" % (program, project_version()))
        return
    lines = text.split("\n")
    test.assertEqual(lines[0], "Usage: %s [--help | --version]" % program)
    test.assertLess(len(lines), 20, "a few lines")
    test.assertTrue(all(len(line) <= 80 for line in lines), lines)
    test.assertIn("%s(6)" % program, text, "the man page named")
    for name in SETTINGS:
        test.assertIn(name, text)


# How the question is asked: its arguments (the question among other
# words, which are still not looked at) and what else is set, neither of
# which may change the answer or make anything happen.
ASKED = [
    # label, arguments around the question, settings
    ("alone", [], {}),
    ("after_other_words", ["-root", "anything"], {}),
    ("with_a_bad_setting", [], {"PRISMO_SPEED": "fast"}),
    ("with_no_adapter", [], {"PRISMO_ADAPTER": "none"}),
]


class Questions(unittest.TestCase):
    def test_answered_in_a_terminal_with_nothing_else_shown(self):
        for program in ("prismo", "vgaprism"):
            for question in ("--help", "--version"):
                for label, before, settings in ASKED:
                    with self.subTest(program=program, question=question, asked=label):
                        out = os.path.join(temp_dir(self), "out")
                        run = PaneRun(self, program, arguments=before + [question], **settings)
                        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                        screen = "\n".join(run.term.screen())
                        self.assertNotIn("R A Z E D I D U R E Z O", screen, "no title")
                        first = "Usage: " if question == "--help" else program + " "
                        self.assertIn(first, screen, "the answer in the terminal")
                        run.term.close()
                        # The same answer, whole, where standard output is a file.
                        run = PaneRun(self, program, stdout_file=out,
                                      arguments=before + [question], **settings)
                        self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                        with open(out) as f:
                            check_answer(self, program, question, f.read())
                        run.term.close()

    def test_answered_without_a_terminal_and_no_window_opens(self):
        # A desktop launcher's start: standard input and output no terminal,
        # DISPLAY set; any other start opens a window at once.
        x = XServer(self)
        maps = MapWatch(x)
        self.addCleanup(maps.close)
        for program in ("prismo", "vgaprism"):
            for question in ("--help", "--version"):
                for label, before, settings in ASKED:
                    with self.subTest(program=program, question=question, asked=label):
                        done = subprocess.run([binary(program)] + before + [question],
                                              env=x.env(clean_env(**settings)),
                                              stdin=subprocess.DEVNULL, capture_output=True,
                                              text=True, timeout=TIMEOUT)
                        self.assertEqual(done.returncode, 0, done.stderr)
                        self.assertEqual(done.stderr, "")
                        check_answer(self, program, question, done.stdout)
                        self.assertEqual(maps.windows_mapped(), [], "no window")


if __name__ == "__main__":
    unittest.main()
