"""The picture in the window, pixel for pixel: a known screen (a grid of
one-pixel lines, from grid_screen) shown whole and then in changed parts,
through the window's own surface and through a renderer's texture, at a
whole and at uneven scales, and after the window was hidden."""
import os
import select
import subprocess
import threading
import unittest

from support import binary, clean_env, read_ppm, temp_dir, wait_until
from xserver import XServer

TIMEOUT = 30

# grid_screen's palette, 6-bit components 0x00BBGGRR.
PALETTE = [0x000000, 0x00003F, 0x003F00, 0x3F0000, 0x003F3F, 0x3F003F, 0x3F3F00, 0x3F3F3F,
           0x00002A, 0x002A00, 0x2A0000, 0x002A2A, 0x2A002A, 0x2A2A00, 0x151515, 0x2A3F15]
MORE_LINES = [(100, 33, 140, 33, 7), (333, 200, 333, 260, 1), (600, 301, 639, 301, 3),
              (17, 2, 17, 40, 6)]


def rgb(entry, ega):
    def component(v):
        v &= 0x3F
        return (v >> 4) * 85 if ega else (v * 255 + 31) // 63
    return bytes((component(entry), component(entry >> 8), component(entry >> 16)))


def screen(height, more):
    """grid_screen's framebuffer: rows of colour indices."""
    rows = [[0] * 640 for _ in range(height)]
    colour = 1
    for x in range(0, 640, 7):
        for y in range(height):
            rows[y][x] = colour
        colour = colour % 15 + 1
    for y in range(0, height, 5):
        rows[y][:] = [colour] * 640
        colour = colour % 15 + 1
    if more:
        for x0, y0, x1, y1, c in MORE_LINES:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    rows[y][x] = c
    return rows


def layout(width, height):
    """The 4:3 picture as large as the window allows, centred, and its
    scale (num / den window pixels per pixel of a 640x480 picture)."""
    if width * 480 > height * 640:
        num, den = height, 480
        w = 640 * num // den
        return ((width - w) // 2, 0, w, height), num, den
    num, den = width, 640
    h = 480 * num // den
    return (0, (height - h) // 2, width, h), num, den


def sharp(source, size):
    """For each of size window pixels: the two source pixels it blends and
    the second one's weight of 256. The source is repeated the largest
    whole number of times that fits, then smoothed to size."""
    k = size // source if size >= source else 1
    repeated, span = source * k, 2 * size
    taps = []
    for o in range(size):
        at = (2 * o + 1) * repeated - size
        first, part = (at // span, at % span) if at >= 0 else (0, 0)
        second = min(first + 1, repeated - 1)
        s0, s1 = first // k, second // k
        weight = 0 if s0 == s1 else (part * 256 + span // 2) // span
        if weight >= 256:
            s0, weight = s1, 0
        taps.append((s0, s1 if weight else s0, weight))
    return taps


def mix(a, b, weight):
    return bytes(((x * (256 - weight) + y * weight) >> 8) for x, y in zip(a, b))


def expected_window(rows, ega, width, height):
    """What the window must show, as read_ppm's pixel bytes."""
    colours = [rgb(e, ega) for e in PALETTE]
    (px, py, pw, ph), _, _ = layout(width, height)
    across = sharp(640, pw)
    down = sharp(len(rows), ph)
    black = b"\0\0\0"
    left, right = black * px, black * (width - px - pw)
    scaled = {}

    def scaled_row(s):
        if s not in scaled:
            row = [colours[c] for c in rows[s]]
            scaled[s] = [mix(row[a], row[b], w) if w else row[a] for a, b, w in across]
        return scaled[s]

    out = [black * width] * py
    for a, b, w in down:
        if w:
            line = [mix(p, q, w) for p, q in zip(scaled_row(a), scaled_row(b))]
        else:
            line = scaled_row(a)
        out.append(left + b"".join(line) + right)
    out += [black * width] * (height - py - ph)
    return b"".join(out)


def wrong_pixels(pixels, expected, width, tolerance):
    """Where pixels differ from expected by more than tolerance in a
    channel, as (x, y)."""
    if tolerance == 0:
        return [(i // 3 % width, i // 3 // width) for i in range(0, len(pixels), 3)
                if pixels[i:i + 3] != expected[i:i + 3]]
    return [(i // 3 % width, i // 3 // width) for i in range(0, len(pixels), 3)
            if any(abs(a - b) > tolerance for a, b in zip(pixels[i:i + 3], expected[i:i + 3]))]


class WindowPicture(unittest.TestCase):
    def start(self, ega=False, **env):
        # Room for a window of 1280x960, twice the screen.
        self.x = XServer(self, size="1920x1080x24")
        self.ega = ega
        settings = dict(env)
        if ega:
            settings["GRID_MODE"] = "ega"
        self.process = subprocess.Popen([binary("grid")], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        env=self.x.env(clean_env(**settings)))
        self.addCleanup(self.stop)
        self.window = self.x.find_window("grid_screen", alive=self.process)
        self.assertIsNotNone(self.window, "no window opened")
        self.path = os.path.join(temp_dir(self), "window.ppm")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.process.stderr.close()

    def size(self):
        geometry = self.x.run("xdotool", "getwindowgeometry", "--shell", self.window).stdout
        values = dict(line.split("=") for line in geometry.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def assert_shows(self, more, tolerance=0):
        """The window shows grid_screen's picture, scaled sharply. Through a
        renderer the GPU blends, with rounding of its own: tolerance."""
        rows = screen(350 if self.ega else 480, more)
        wanted = {}

        def expected(width, height):
            if (width, height) not in wanted:
                wanted[width, height] = expected_window(rows, self.ega, width, height)
            return wanted[width, height]

        def right(picture, previous):
            width, height, pixels = picture
            if pixels == expected(width, height):
                return True
            return tolerance > 0 and not wrong_pixels(pixels, expected(width, height), width,
                                                      tolerance)

        shown = self.x.look_until(self.window, self.path, right, TIMEOUT)
        if shown is None:
            width, height, pixels = read_ppm(self.path)
            wrong = wrong_pixels(pixels, expected(width, height), width, tolerance)
            self.fail("%dx%d window: %d pixels wrong, the first at %s" % (
                width, height, len(wrong), wrong[:5]))

    def resize(self, width, height):
        self.x.run("xdotool", "windowsize", "--sync", self.window, str(width), str(height))
        self.assertEqual(self.size(), (width, height))

    def check_scales(self, tolerance=0):
        # 1280x960 at first: twice the screen, or 640x350 taller than wide.
        self.assertEqual(self.size(), (1280, 960))
        self.assert_shows(more=False, tolerance=tolerance)
        self.x.key(self.window, "n")
        self.assert_shows(more=True, tolerance=tolerance)
        for width, height in [(640, 480), (1000, 750), (1000, 400), (700, 900)]:
            with self.subTest(size="%dx%d" % (width, height)):
                self.resize(width, height)
                self.assert_shows(more=True, tolerance=tolerance)
                self.assert_every_line_shows()

    def assert_every_line_shows(self):
        """No row or column of the grid is lost: along each grid line the
        window has a pixel at least half as bright as the line's colour."""
        width, height, pixels = read_ppm(self.path)
        (px, py, pw, ph), _, _ = layout(width, height)
        source_h = 350 if self.ega else 480
        colours = [rgb(e, self.ega) for e in PALETTE]

        def bright(x, y):
            return sum(pixels[3 * (y * width + x):3 * (y * width + x) + 3])

        # A vertical line at source column x: its window columns' pixels at
        # a row of the picture between two horizontal lines.
        row = py + int((2.5 + 5 * 7) * ph / source_h)
        for x in range(0, 640, 7):
            lo, hi = px + x * pw // 640, px + min(pw - 1, (x + 1) * pw // 640 + 1)
            best = max(bright(c, row) for c in range(max(px, lo - 1), min(px + pw, hi + 1)))
            self.assertGreaterEqual(best, 1, "column %d lost in %dx%d" % (x, width, height))
        column = px + int((3.5 + 7 * 11) * pw / 640)
        for y in range(0, source_h, 5):
            lo, hi = py + y * ph // source_h, py + min(ph - 1, (y + 1) * ph // source_h + 1)
            best = max(bright(column, r) for r in range(max(py, lo - 1), min(py + ph, hi + 1)))
            self.assertGreaterEqual(best, 1, "row %d lost in %dx%d" % (y, width, height))
        del colours

    def test_on_the_window_surface(self):
        self.start()
        self.check_scales()

    def test_through_a_renderer_texture(self):
        self.start(SDL_FRAMEBUFFER_ACCELERATION="1")
        self.check_scales(tolerance=3)

    def test_ega_mode(self):
        for case in ({}, {"SDL_FRAMEBUFFER_ACCELERATION": "1"}):
            with self.subTest(**case):
                self.start(ega=True, **case)
                self.check_scales(tolerance=3 if case else 0)
                self.stop()

    def test_changes_while_hidden_show_at_once(self):
        self.start()
        self.assert_shows(more=False)
        self.x.run("xdotool", "windowunmap", "--sync", self.window)
        self.x.run("xdotool", "key", "--window", self.window, "n")
        self.x.run("xdotool", "windowmap", "--sync", self.window)
        self.assert_shows(more=True)


if __name__ == "__main__":
    unittest.main()


class FrameTeller:
    """A window manager's answer, before a window is shown, to what frame it
    will put around it (_NET_REQUEST_FRAME_EXTENTS, offered in
    _NET_SUPPORTED): sides (left, right, top, bottom) set on the window
    asking as _NET_FRAME_EXTENTS. Nothing else of a window manager."""

    def __init__(self, test, x, sides):
        from Xlib import X, Xatom, display as xdisplay
        self.d = xdisplay.Display(x.display)
        self.request = self.d.intern_atom("_NET_REQUEST_FRAME_EXTENTS")
        self.extents = self.d.intern_atom("_NET_FRAME_EXTENTS")
        root = self.d.screen().root
        root.change_property(self.d.intern_atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                             [self.request])
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.sides = list(sides)
        self.asked = 0
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()
        test.addCleanup(self.close)

    def serve(self):
        from Xlib import X, Xatom
        while not self.stopping.is_set():
            select.select([self.d], [], [], 0.1)
            while self.d.pending_events():
                event = self.d.next_event()
                if event.type == X.ClientMessage and event.client_type == self.request:
                    event.window.change_property(self.extents, Xatom.CARDINAL, 32, self.sides)
                    self.d.flush()
                    self.asked += 1

    def close(self):
        self.stopping.set()
        self.thread.join(10)
        self.d.close()


class WindowSize(unittest.TestCase):
    """The window opens at the largest whole number of times the screen
    whose window, the window manager's frame included, fits the desktop's
    work area (_NET_WORKAREA, of the desktop shown): the frame as the
    window manager tells it beforehand, else a title bar's height, as many
    times taller on a HiDPI desktop (Xft.dpi, GDK_SCALE)."""

    def opened_size(self, screen, resources=None, work_areas=None, desktop=None, frame=None,
                    **env):
        x = XServer(self, size=screen + "x24")
        from Xlib import Xatom, display as xdisplay
        d = xdisplay.Display(x.display)
        root = d.screen().root
        if resources:
            root.change_property(d.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                 resources.encode())
        if work_areas:
            root.change_property(d.intern_atom("_NET_WORKAREA"), Xatom.CARDINAL, 32,
                                 [v for area in work_areas for v in area])
        if desktop is not None:
            root.change_property(d.intern_atom("_NET_CURRENT_DESKTOP"), Xatom.CARDINAL, 32,
                                 [desktop])
        d.sync()
        d.close()
        teller = FrameTeller(self, x, frame) if frame else None
        process = subprocess.Popen([binary("grid")], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=x.env(clean_env(**env)))
        try:
            window = x.find_window("grid_screen", alive=process)
            self.assertIsNotNone(window, "no window opened")
            if teller:
                self.assertEqual(teller.asked, 1, "the window manager asked about its frame")
            geometry = x.run("xdotool", "getwindowgeometry", "--shell", window).stdout
            values = dict(line.split("=") for line in geometry.split())
            return int(values["WIDTH"]), int(values["HEIGHT"])
        finally:
            process.kill()
            process.wait(10)

    def test_sizes(self):
        dpi_192 = "Xft.antialias:\t1\nXft.dpi:\t192\n"
        cases = [
            # A 1920x1080 desktop, a panel's 27 pixels less, or none: twice
            # the screen, not 1.5 times it.
            ("1920x1080", {"work_areas": [(0, 27, 1920, 1053)]}, (1280, 960)),
            ("1920x1080", {}, (1280, 960)),
            ("1280x1024", {}, (1280, 960)),
            # Room for 960 lines but not for a title bar above them.
            ("1920x1080", {"work_areas": [(0, 0, 1920, 990)]}, (640, 480)),
            # The work area of the desktop shown, not the first one's.
            ("1920x1080", {"work_areas": [(0, 0, 1920, 1080), (0, 0, 1920, 990)],
                           "desktop": 1}, (640, 480)),
            ("800x600", {}, (640, 480)),
            # Smaller than the screen and a title bar: the largest 4:3 size.
            ("640x480", {}, (584, 438)),
            ("3840x2160", {}, (2560, 1920)),
            ("3840x2160", {"resources": dpi_192}, (2560, 1920)),
            ("3840x2160", {"GDK_SCALE": "2"}, (2560, 1920)),
            ("1920x1080", {"resources": "Xft.dpi:\t144\n"}, (1280, 960)),
            # A HiDPI desktop's taller title bar leaves room for three times
            # the screen where four would fit under a plain one.
            ("3840x2160", {"work_areas": [(0, 0, 3840, 1999)]}, (2560, 1920)),
            ("3840x2160", {"work_areas": [(0, 0, 3840, 1999)], "resources": dpi_192},
             (1920, 1440)),
            # The window manager's own frame, told beforehand, whichever way
            # it differs from a title bar.
            ("1920x1080", {"work_areas": [(0, 27, 1920, 1053)], "frame": (2, 2, 100, 2)},
             (640, 480)),
            ("1920x1080", {"work_areas": [(0, 0, 1920, 975)], "frame": (0, 0, 10, 0)},
             (1280, 960)),
        ]
        for screen, settings, wanted in cases:
            with self.subTest(screen=screen, **settings):
                self.assertEqual(self.opened_size(screen, **settings), wanted)


class PointerHides(unittest.TestCase):
    """Over a picture being drawn the mouse pointer hides once it has been
    still a moment, and shows again as soon as it moves."""

    def test_still_pointer_hides_and_a_moving_one_shows(self):
        from Xlib import display as xdisplay
        x = XServer(self)
        process = subprocess.Popen([binary("grid")], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=x.env(clean_env()))
        self.addCleanup(process.wait, 10)
        self.addCleanup(process.kill)
        window = x.find_window("grid_screen", alive=process)
        self.assertIsNotNone(window, "no window opened")
        d = xdisplay.Display(x.display)
        self.addCleanup(d.close)
        d.xfixes_query_version()

        def pointer_shown():
            image = d.xfixes_get_cursor_image(d.screen().root)
            return any(pixel >> 24 for pixel in image.cursor_image)

        def wait_for(wanted, timeout=TIMEOUT):
            return wait_until(lambda: pointer_shown() == wanted, timeout, every=0.1) is not None

        x.run("xdotool", "mousemove", "--window", window, "200", "200")
        self.assertTrue(wait_for(False), "the pointer hides over the picture")
        x.run("xdotool", "mousemove", "--window", window, "260", "240")
        self.assertTrue(wait_for(True, timeout=5), "the pointer shows when moved")
        self.assertTrue(wait_for(False), "and hides again once still")
