"""The graphics screen in the terminal itself, where there is no desktop
(over SSH, on a server): a real terminal (tmux), real keys."""
import fcntl
import os
import pty
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import unittest

from support import (PaneRun, Tmux, binary, clean_env, pictures_in, read_png, temp_dir,
                     wait_until)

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


# The quarters (1 top left, 2 top right, 4 bottom left, 8 bottom right)
# each block glyph shows in the foreground colour.
QUARTERS = {" ": 0, "\u2598": 1, "\u259d": 2, "\u2580": 3, "\u2596": 4, "\u258c": 5,
            "\u259e": 6, "\u259b": 7, "\u2597": 8, "\u259a": 9, "\u2590": 10, "\u259c": 11,
            "\u2584": 12, "\u2599": 13, "\u259f": 14, "\u2588": 15}


def quarter_colours(screen):
    """What each cell shows: the colour of each of its four quarters, so that
    a glyph and its complement in swapped colours read the same."""
    shown = []
    fg = bg = "default"  # tmux carries colours from one line to the next
    for line in screen:
        row, pos = [], 0
        # A last empty match takes the rest of the line, its colours kept.
        for match in list(COLOUR.finditer(line)) + [None]:
            for ch in line[pos:match.start() if match else len(line)]:
                mask = QUARTERS.get(ch)
                row.append((ch,) if mask is None else
                           tuple(fg if mask >> q & 1 else bg for q in range(4)))
            if match is None:
                break
            params = match.group(1).split(";") if match.group(1) else ["0"]
            i = 0
            while i < len(params):
                p = params[i]
                if p in ("38", "48") and i + 1 < len(params):
                    n = 5 if params[i + 1] == "2" else 3
                    value = ";".join(params[i + 1:i + n])
                    if p == "38":
                        fg = value
                    else:
                        bg = value
                    i += n
                    continue
                if p in ("0", ""):
                    fg = bg = "default"
                elif p == "39":
                    fg = "default"
                elif p == "49":
                    bg = "default"
                elif p.isdigit() and (30 <= int(p) <= 37 or 90 <= int(p) <= 97):
                    fg = p
                elif p.isdigit() and (40 <= int(p) <= 47 or 100 <= int(p) <= 107):
                    bg = p
                i += 1
            pos = match.end()
        shown.append(row)
    return shown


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

    def test_frames_of_changed_cells_leave_the_picture_a_whole_frame_draws(self):
        # Paused, the screen drawn frame after frame from its changed cells
        # is captured; a resize away and back draws the same screen whole.
        for size in ((80, 25), (133, 41), (200, 60)):
            with self.subTest(size=size):
                run = PaneRun(self, "prismo", size=size, PRISMO_TERMINAL="symbols",
                              COLORTERM="truecolor", **NO_DESKTOP)
                run.wait_for_title()
                run.term.send("x")
                capture = lambda: run.term.tmux("capture-pane", "-p", "-e", "-N")

                def drawn(_):
                    return len(lit(capture().split("\n")[:size[1]])) > size[0] * size[1] // 20

                self.assertTrue(run.term.wait_for(drawn, 30), capture())
                run.term.send("p")
                # Paused once ten captures in a row agree: frames come ten
                # times as often while drawing.
                steady = []

                def still(_):
                    now = quarter_colours(capture().split("\n")[:size[1]])
                    if steady and steady[0] != now:
                        steady.clear()
                    steady.append(now)
                    return len(steady) >= 10

                self.assertTrue(run.term.wait_for(still), "the picture stops while paused")
                before = steady[0]
                run.term.tmux("resize-window", "-x", str(size[0] - 7), "-y", str(size[1] - 3))
                shown = lambda: quarter_colours(capture().split("\n")[:size[1]])
                self.assertTrue(run.term.wait_for(lambda _: shown() != before),
                                "drawn again at the other size")
                run.term.tmux("resize-window", "-x", str(size[0]), "-y", str(size[1]))
                self.assertTrue(run.term.wait_for(lambda _: shown() == before),
                                "drawn whole, the same picture:\n%s" % capture())
                run.term.send("Space")
                run.term.send("Escape")
                self.assertEqual(run.ended(), {"status": 0, "modes_kept": True})
                run.term.close()


class PipedKeys(unittest.TestCase):
    def test_the_terminal_drawn_on_echoes_nothing_and_its_modes_come_back(self):
        # Keys from a pipe, the picture on a terminal: what is typed there
        # is neither echoed over the picture nor held for a line.
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(end=sig):
                master, slave = pty.openpty()
                self.addCleanup(os.close, master)
                before = termios.tcgetattr(master)
                keys = subprocess.Popen(["sh", "-c", "printf ' '; exec sleep 600"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                self.addCleanup(keys.wait)
                self.addCleanup(keys.kill)
                run = subprocess.Popen([binary("prismo")], stdin=keys.stdout, stdout=slave,
                                       stderr=subprocess.DEVNULL,
                                       env=clean_env(TERM="xterm-256color", **NO_DESKTOP))
                self.addCleanup(run.wait)
                self.addCleanup(run.kill)
                keys.stdout.close()
                os.close(slave)
                shown = []

                def drawing():
                    try:
                        while select.select([master], [], [], 0)[0]:
                            shown.append(os.read(master, 65536))
                    except OSError:
                        pass  # the program has closed the terminal
                    return b"\x1b[?1049h" in b"".join(shown)

                self.assertTrue(wait_until(drawing, 30, alive=run), b"".join(shown)[-500:])
                lflag = termios.tcgetattr(master)[3]
                self.assertFalse(lflag & termios.ECHO, "no echo over the picture")
                self.assertFalse(lflag & termios.ICANON, "keys not held for a line")
                self.assertTrue(lflag & termios.ISIG, "Ctrl-C still breaks")
                os.kill(run.pid, sig)
                self.assertTrue(wait_until(lambda: drawing() is not None and
                                           run.poll() is not None, 30))
                self.assertEqual(termios.tcgetattr(master), before, "the modes as they were")


class StalledTerminal(unittest.TestCase):
    def test_a_signal_ends_the_run_at_once_though_the_terminal_stopped_reading(self):
        env = clean_env(TERM="xterm-256color", PRISMO_TERMINAL="symbols", **NO_DESKTOP)
        run = PtyRun(self, "prismo", env)
        before = termios.tcgetattr(run.master)
        self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
        os.write(run.master, b"x")
        self.assertTrue(run.wait_for(b"\x1b[?1049h"), run.read())
        # Nothing more is read: the program ends up held in a write.
        in_write = lambda: open("/proc/%d/syscall" % run.process.pid).read().split()[0] == "1"
        self.assertTrue(wait_until(in_write, 30, alive=run.process), "held in a write")
        run.process.send_signal(signal.SIGTERM)
        self.assertTrue(wait_until(lambda: run.process.poll() is not None, 10),
                        "ended though the terminal does not read")
        self.assertEqual(run.process.returncode, -signal.SIGTERM)
        self.assertEqual(termios.tcgetattr(run.master), before, "the modes as they were")


class TerminalGone(unittest.TestCase):
    def test_a_terminal_that_hangs_up_ends_the_run_as_a_lost_display(self):
        folder = tempfile.mkdtemp(prefix="prismo-gone-")
        self.addCleanup(shutil.rmtree, folder, True)
        env = clean_env(TERM="xterm-256color", PRISMO_TERMINAL="symbols", PRISMO_SAVE=folder,
                        **NO_DESKTOP)
        run = PtyRun(self, "prismo", env)
        self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
        os.write(run.master, b"x")
        self.assertTrue(run.wait_for(b"\x1b[?1049h"), run.read())
        os.close(run.master)  # the terminal's window closes
        run.master = None
        self.assertTrue(wait_until(lambda: run.process.poll() is not None, 30), "the run ends")
        self.assertEqual(run.process.returncode, 1)
        errors = [line for line in run.process.stderr.read().decode().splitlines() if line]
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("the terminal went away", errors[0])
        self.assertEqual([n for n in os.listdir(folder) if not n.endswith(".png")], [],
                         "no half-written file")


class PtyRun:
    """A program on a pseudo-terminal of its own (standard error apart), its
    output kept as bytes. With separate_keys its keys come from a second
    pseudo-terminal, whose master is keys (else the same as master)."""

    def __init__(self, test, program, env, separate_keys=False):
        self.master, slave = pty.openpty()
        keys_slave = slave
        self.keys = self.master
        self.separate_keys = separate_keys
        if separate_keys:
            self.keys, keys_slave = pty.openpty()
        self.process = subprocess.Popen([binary(program)], stdin=keys_slave, stdout=slave,
                                        stderr=subprocess.PIPE, env=env, start_new_session=True)
        os.close(slave)
        if separate_keys:
            os.close(keys_slave)
        self.output = b""
        test.addCleanup(self.close)

    def read(self):
        while select.select([self.master], [], [], 0)[0]:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return self.output
            if not data:
                break
            self.output += data
        return self.output

    def wait_for(self, text):
        return wait_until(lambda: text in self.read(), 30, alive=self.process) is not None

    def ended(self):
        """The exit status, its output read meanwhile so that it never waits
        on a full terminal."""
        wait_until(lambda: self.read() is not None and self.process.poll() is not None, 30)
        return self.process.wait(1)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stderr.close()
        if self.separate_keys and self.keys is not None:
            os.close(self.keys)
        self.keys = None
        if self.master is not None:
            os.close(self.master)
        self.master = None


# The Linux console's own colours (console_codes(4)): ESC ] P n rrggbb sets
# colour n (as SGR numbers them), ESC ] R sets all back.
SET_COLOUR = re.compile(rb"\x1b\]P([0-9a-f])([0-9a-f]{6})")
FIGURE_COLOUR = re.compile(rb"\x1b\]P[0-9a-f](?!000000)[0-9a-f]{6}")
RESET_COLOURS = b"\x1b]R"
CONSOLE_CLOCK = "10:20:30.45"


def console_env(term="linux", **settings):
    return clean_env(TERM=term, LC_ALL="C.UTF-8", PRISMO_CLOCK=CONSOLE_CLOCK, **NO_DESKTOP,
                     **settings)


def console_colours(output):
    """The console's colours as the output last set them: n -> (r, g, b)."""
    colours = {}
    for match in SET_COLOUR.finditer(output):
        value = bytes.fromhex(match.group(2).decode())
        colours[int(match.group(1), 16)] = tuple(value)
    return colours


class LinuxConsole(unittest.TestCase):
    """On the Linux console the picture's 16 colours are the console's own,
    set for the picture, and set back however the run ends."""

    def drawing(self, separate_keys=False, term="linux"):
        run = PtyRun(self, "prismo", console_env(term), separate_keys)
        self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
        os.write(run.keys, b" ")
        return run

    def test_the_consoles_colours_are_the_figures_own(self):
        folder = temp_dir(self)
        saved = subprocess.run([binary("prismo")], input=b" ", capture_output=True, timeout=60,
                               env=clean_env(PRISMO_DISPLAY="headless", PRISMO_SAVE=folder,
                                             PRISMO_FIGURES="1", PRISMO_CLOCK=CONSOLE_CLOCK))
        self.assertEqual(saved.returncode, 0, saved.stderr)
        palette = read_png(pictures_in(folder)[0])[3]
        self.assertEqual(len(set(palette)), 16, "the first figure's colours are all different")
        run = self.drawing()
        # The first figure's colours come in one write: up to the first
        # cell drawn in them.
        self.assertTrue(wait_until(lambda: re.search(FIGURE_COLOUR.pattern + rb".*?\x1b\[",
                                                     run.read(), re.S), 30, alive=run.process),
                        run.read()[-300:])
        output = run.read()
        first = FIGURE_COLOUR.search(output).start()
        set_then = console_colours(output[:output.index(b"\x1b[", first)])
        self.assertEqual(sorted(set_then.values()), sorted(palette),
                         "the console's 16 colours, the figure's 16")
        # Only 0-7 can be backgrounds there (100-107 show as 40-47), and its
        # colours are its own 16, not 24-bit ones.
        parameters = [p for match in re.finditer(rb"\x1b\[([0-9;]*)m", output)
                      for p in match.group(1).split(b";")]
        self.assertFalse([p for p in parameters if p in (b"38", b"48") or
                          (p.isdigit() and 100 <= int(p) <= 107)], "no such colour")
        os.write(run.keys, b"\x1b")
        self.assertEqual(run.ended(), 0)

    def test_every_way_out_sets_the_consoles_own_colours_back(self):
        # The signals that dump a core dump none here.
        resource.setrlimit(resource.RLIMIT_CORE, (0, resource.getrlimit(resource.RLIMIT_CORE)[1]))
        ways_out = [
            # how it ends, what ends it, the status
            ("ESC", lambda run: os.write(run.keys, b"\x1b"), 0),
            ("SIGINT", lambda run: run.process.send_signal(signal.SIGINT), -signal.SIGINT),
            ("SIGTERM", lambda run: run.process.send_signal(signal.SIGTERM), -signal.SIGTERM),
            ("SIGHUP", lambda run: run.process.send_signal(signal.SIGHUP), -signal.SIGHUP),
            ("SIGSEGV", lambda run: run.process.send_signal(signal.SIGSEGV), -signal.SIGSEGV),
            ("SIGABRT", lambda run: run.process.send_signal(signal.SIGABRT), -signal.SIGABRT),
            ("keys' terminal gone", None, 1),
        ]
        for name, end, status in ways_out:
            with self.subTest(way_out=name):
                run = self.drawing(separate_keys=end is None)
                self.assertTrue(wait_until(lambda: FIGURE_COLOUR.search(run.read()), 30,
                                           alive=run.process), run.read()[-300:])
                if end is None:
                    os.close(run.keys)  # its window closed: no more keys
                    run.keys = None
                else:
                    end(run)
                self.assertEqual(run.ended(), status)
                output = run.read()
                last_set = output.rindex(b"\x1b]P")
                self.assertIn(RESET_COLOURS, output[last_set:], "set back after the last set")
                if name == "ESC":
                    back = output.index(RESET_COLOURS, last_set)
                    self.assertLess(back, output.index(b"\x1b[?1049l", last_set),
                                    "set back before the text screen shows")
                run.close()

    def test_no_other_terminal_is_sent_the_consoles_sequences(self):
        for term in ("xterm-256color", "screen", "vt100"):
            with self.subTest(term=term):
                run = self.drawing(term=term)
                self.assertTrue(run.wait_for(b"\x1b[?1049h"), run.read()[-300:])
                self.assertTrue(wait_until(lambda: len(run.read()) > 20000, 30,
                                           alive=run.process), "a figure drawn")
                os.write(run.keys, b"\x1b")
                self.assertEqual(run.ended(), 0)
                self.assertNotIn(b"\x1b]P", run.read())
                self.assertNotIn(RESET_COLOURS, run.read())
                run.close()


class PlainTerminal(unittest.TestCase):
    """A terminal that cannot place its cursor: the text as plain lines, no
    pictures."""

    def no_cursor_entry(self):
        """A terminfo folder whose "nocursor" terminal has no cup."""
        folder = tempfile.mkdtemp(prefix="prismo-terminfo-")
        self.addCleanup(shutil.rmtree, folder, True)
        source = os.path.join(folder, "nocursor.src")
        with open(source, "w") as f:
            f.write("nocursor|a terminal without cursor moves,\n\tam, cols#80, lines#24,"
                    " bel=^G, cr=\\r, cub1=^H, cud1=\\n, ind=\\n,\n")
        subprocess.run(["tic", "-o", folder, source], check=True, capture_output=True)
        return folder

    def test_no_escapes_and_no_pictures(self):
        cases = [("dumb", {"TERM": "dumb"}, "TERM=dumb"),
                 ("unset", {}, "TERM is not set"),
                 ("no_cup", {"TERM": "nocursor"}, "its terminfo entry has no cursor addressing")]
        for name, settings, why in cases:
            with self.subTest(case=name):
                env = clean_env(**NO_DESKTOP)
                env.pop("TERM", None)
                env.update(settings)
                if name == "no_cup":
                    env["TERMINFO"] = self.no_cursor_entry()
                run = PtyRun(self, "prismo", env)
                self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
                os.write(run.master, b"x")
                self.assertTrue(run.wait_for(b"Must have EGA or VGA!"), run.read())
                self.assertEqual(run.ended(), 1)
                output = run.read()
                self.assertNotIn(b"\x1b", output, "no escape sequence reaches the terminal")
                lines = [line.rstrip("\r") for line in output.decode().split("\n")]
                self.assertIn(" " * 24 + "R A Z E D I D U R E Z O", lines)
                self.assertIn(" " * 28 + "any key to begin/resume...", lines)
                errors = run.process.stderr.read().decode().splitlines()
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(why, errors[0])

    def test_without_utf8_the_picture_is_coloured_spaces(self):
        for locale in ({"LC_ALL": "C"}, {"LC_ALL": "", "LC_CTYPE": "POSIX", "LANG": "en_US.UTF-8"},
                       {"LANG": "de_DE.ISO-8859-1"}):
            with self.subTest(locale=locale):
                env = clean_env(TERM="xterm-256color", COLORTERM="truecolor", **NO_DESKTOP)
                for name in ("LC_ALL", "LC_CTYPE", "LANG"):
                    env.pop(name, None)
                env.update(locale)
                run = PtyRun(self, "prismo", env)
                self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
                os.write(run.master, b"x")
                self.assertTrue(run.wait_for(b"\x1b[?1049h"), run.read())
                start = len(run.read())
                coloured = lambda: len(re.findall(rb"48;2;(?!0;0;0m)", run.read()[start:])) > 200
                self.assertTrue(wait_until(coloured, 30), "cells in the figure's colours")
                os.write(run.master, b"\x1b")
                self.assertEqual(run.ended(), 0)
                picture = run.read()[start:]
                self.assertTrue(all(b < 0x80 for b in picture), "ASCII alone")
                self.assertNotIn(b"38;2;", picture, "no glyph needs a foreground")

    def test_the_terminal_asked_for_sixels_its_answers_no_keys(self):
        # No environment says sixels; the terminal's answers do, and bound
        # the image; keys typed around them still count.
        env = clean_env(TERM="xterm-256color", **NO_DESKTOP)
        env.pop("XTERM_VERSION", None)
        run = PtyRun(self, "prismo", env)
        fcntl.ioctl(run.master, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 960, 640))
        self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
        os.write(run.master, b"x")
        self.assertTrue(run.wait_for(b"\x1b[c"), "the terminal is asked")
        os.write(run.master, b"\x1b[?2;0;480;360S" + b"p" + b"\x1b[?62;4;22c")
        self.assertTrue(run.wait_for(b"\x1bP"), "a sixel image")
        sizes = [tuple(map(int, m)) for m in re.findall(rb'"1;1;(\d+);(\d+)', run.read())]
        self.assertTrue(sizes and all(w <= 480 and h <= 360 for w, h in sizes), sizes)
        # 'p' paused the drawing: no image follows while paused.
        os.write(run.master, b" ")
        self.assertIsNone(run.process.poll(), "no answer read as ESC")
        os.write(run.master, b"\x1b")
        self.assertEqual(run.ended(), 0)

    def test_a_terminal_with_cursor_moves_still_gets_the_picture(self):
        env = clean_env(TERM="xterm-256color", **NO_DESKTOP)
        run = PtyRun(self, "prismo", env)
        self.assertTrue(run.wait_for(b"any key to begin/resume..."), run.read())
        os.write(run.master, b"x")
        self.assertTrue(run.wait_for(b"\x1b[?1049h"), "the picture on the alternate screen")
        os.write(run.master, b"\x1b")
        self.assertEqual(run.ended(), 0)


if __name__ == "__main__":
    unittest.main()
