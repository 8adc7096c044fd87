"""The graphics screen in the terminal itself, where there is no desktop
(over SSH, on a server): a real terminal (tmux), real keys."""
import re
import unittest

from support import PaneRun, clean_env

NO_DESKTOP = {"DISPLAY": "", "WAYLAND_DISPLAY": "", "XDG_RUNTIME_DIR": ""}
COLOUR = re.compile(r"\x1b\[([0-9;]*)m")


def cells(line):
    """(character, colours in force) for each cell of a captured line."""
    out, colours, pos = [], "", 0
    for match in COLOUR.finditer(line + "\x1b[m"):
        for ch in line[pos:match.start()]:
            out.append((ch, colours))
        colours = colours + ";" + match.group(1) if match.group(1) else ""
        pos = match.end()
    return out


def lit(screen):
    """Cells that are not blank on black, as (row, column)."""
    found = set()
    for row, line in enumerate(screen):
        for column, (ch, colours) in enumerate(cells(line)):
            backgrounds = re.findall(r"48;5;(\d+)|48;2;([\d;]+)", colours)
            background = backgrounds[-1] if backgrounds else None
            black = background in (None, ("16", ""), ("0", ""), ("", "0;0;0"))
            if ch != " " or not black:
                found.add((row, column))
    return found


def colours_of(screen):
    return set(re.findall(r"[34]8;5;(\d+)|[34]8;2;([\d;]+)", "\n".join(screen)))


def balance(cells_lit):
    """(middle column, (lit cells left, right of it), (above, below the middle row))."""
    columns = [c for _, c in cells_lit]
    rows = [r for r, _ in cells_lit]
    middle_column = (min(columns) + max(columns)) / 2
    middle_row = (min(rows) + max(rows)) / 2
    return (middle_column,
            (sum(1 for c in columns if c < middle_column), sum(1 for c in columns if c > middle_column)),
            (sum(1 for r in rows if r < middle_row), sum(1 for r in rows if r > middle_row)))


class TerminalDisplay(unittest.TestCase):
    def test_the_figure_is_drawn_in_the_terminal_and_esc_leaves_it(self):
        for program in ("prismo", "vgaprism"):
            with self.subTest(program=program):
                run = PaneRun(self, program, **NO_DESKTOP)
                run.wait_for_title()
                run.term.send("x")
                shown = []

                def figure(_):
                    screen = run.term.tmux("capture-pane", "-p", "-e").split("\n")[:25]
                    shown[:] = screen
                    return len(lit(screen)) > 60 and len(colours_of(screen)) > 3

                self.assertTrue(run.term.wait_for(figure), "a many-coloured figure:\n" + "\n".join(shown))
                text = "\n".join(run.term.screen())
                self.assertNotIn("R A Z E", text, "the text screen is put away")
                self.assertNotIn("error", text.lower())
                # Paused, the last frame stays whole on the screen.
                run.term.send("p")
                found = []

                def symmetric(_):
                    screen = run.term.tmux("capture-pane", "-p", "-e").split("\n")[:25]
                    found[:] = [balance(lit(screen))]
                    centre, (left, right), (top, bottom) = found[0]
                    return (abs(centre - 39.5) <= 1.5 and
                            abs(left - right) < 0.15 * max(left, right) and
                            abs(top - bottom) < 0.15 * max(top, bottom))

                self.assertTrue(run.term.wait_for(symmetric),
                                "centred, left like right, top like bottom: %s" % found)
                run.term.send("Space")  # the pause ends
                run.term.send("Escape")
                self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                self.assertTrue(all(line.strip() == "" for line in run.term.screen()),
                                "the text screen, cleared")
                run.term.close()


if __name__ == "__main__":
    unittest.main()
