"""Bad settings stop both programs before the title with one clean line."""
import subprocess
import unittest

from support import binary, clean_env

BAD = [
    # label, variable, value, text the line must hold
    ("newline", "PRISMO_SPEED", "12\n34", 'PRISMO_SPEED="12\\n34"'),
    ("escape_sequence", "PRISMO_ADAPTER", "\x1b[2J\x1b[31mcga", '"\\x1b[2J\\x1b[31mcga"'),
    ("hundred_kilobytes", "PRISMO_CLOCK", "9" * 100000, '"' + "9" * 60 + '"...'),
    ("range_named", "PRISMO_FIGURES", "1000000001", "1 to 1000000000"),
    ("misspelt_name", "PRISMO_FIGURE", "3", "PRISMO_FIGURES"),
    ("save_folder_is_a_file", "PRISMO_SAVE", "/etc/passwd", '"/etc/passwd"'),
]


class BadSettings(unittest.TestCase):
    def test_one_line_naming_the_setting_and_status_2(self):
        for program in ("prismo", "vgaprism"):
            for label, name, value, shown in BAD:
                with self.subTest(program=program, case=label):
                    done = subprocess.run([binary(program)], env=clean_env(**{name: value}),
                                          stdin=subprocess.DEVNULL, capture_output=True,
                                          timeout=30)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stdout, b"", "stopped before the title")
                    lines = done.stderr.decode("utf-8", "replace").split("\n")
                    self.assertEqual(len(lines), 2, lines)
                    line = lines[0]
                    self.assertTrue(line.startswith(program + ": "), line)
                    self.assertIn(shown, line)
                    self.assertLess(len(line), 300)
                    self.assertFalse(any(ord(c) < 0x20 or ord(c) == 0x7F for c in line), line)


if __name__ == "__main__":
    unittest.main()
