"""Keys typed into a real terminal (tmux) while the programs draw."""
import time
import unittest

from support import PaneRun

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


if __name__ == "__main__":
    unittest.main()
