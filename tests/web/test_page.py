"""The browser edition in a real headless Chromium, against the native
programs of the same checkout, made in the same run: the title, the figures
and the scaling on the canvas equal what the platform draws natively, pixel
for pixel; the keys, the ends of a run and the address's settings behave as
on a PC and as the environment's settings do.

    test_page.py NATIVE_BUILD WEB_BUILD
"""
import base64
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from chromium import Browser, Site  # noqa: E402
from support import read_png  # noqa: E402

NATIVE = WEB = None
CLOCK = "10:20:30.45"

# Waits on the page until the canvas has stood still for a while (a
# finished figure held before the next palette, or the title), count times
# over: each time its pixels, read in one go. All is caught in the page, so
# that no hold passes while the test looks at the one before.
HOLDS = """new Promise((resolve) => {
    const page = window.prismoPage, count = %d, still = %d;
    const caught = [];
    let after = %d, seen = page.puts, since = performance.now();
    const look = () => {
        if (page.puts !== seen) { seen = page.puts; since = performance.now(); }
        if (seen > after && performance.now() - since >= still) {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 32768)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
            caught.push([seen, c.width, c.height, btoa(s)]);
            after = seen;
        }
        if (caught.length === count) resolve(caught);
        else setTimeout(look, 2);
    };
    look();
})"""

# Space at the title, then Ctrl with key the moment the first figure is
# held, both from the page itself: a look at the canvas from here takes
# longer than the hold.
SHOT_OF_FIRST_HOLD = """new Promise((resolve) => {
    const page = window.prismoPage, title = page.puts;
    window.dispatchEvent(new KeyboardEvent('keydown', {key: ' ', code: 'Space', bubbles: true}));
    let seen = page.puts, since = performance.now();
    const look = () => {
        if (page.puts !== seen) { seen = page.puts; since = performance.now(); }
        if (seen > title && performance.now() - since >= 80) {
            window.dispatchEvent(new KeyboardEvent('keydown', {key: '%s', code: '%s',
                                                                ctrlKey: true, bubbles: true}));
            resolve(seen);
        } else setTimeout(look, 2);
    };
    look();
})"""

# Whether the text screen's lower rows (20 to 25, where the failures are
# written) show words in the PC's grey.
LOWER_ROWS_LIT = """(() => {
    const c = document.getElementById('screen'), w = c.width, h = c.height;
    const d = c.getContext('2d').getImageData(0, Math.floor(h * 19 / 25), w,
                                              Math.ceil(h * 6 / 25)).data;
    for (let i = 0; i < d.length; i += 4)
        if (d[i] === 0xaa && d[i + 1] === 0xaa && d[i + 2] === 0xaa) return true;
    return false;
})()"""

# Keys typed in one go, as a pipe hands the native program its keys: all
# in the page's queue before the program takes the first.
BURST = """(() => {
    for (const [key, code] of %s)
        window.dispatchEvent(new KeyboardEvent('keydown', {key, code, bubbles: true}));
})()"""


def native(program, folder, keys=b" ", **settings):
    """The native program headless, saving its figures into folder."""
    env = {"PATH": "/usr/bin:/bin", "PRISMO_DISPLAY": "headless", "PRISMO_SAVE": folder}
    env.update(settings)
    path = os.path.join(NATIVE, "full" if program == "prismo" else "vga", program)
    done = subprocess.run([path], input=keys, env=env,
                          capture_output=True, timeout=120)
    return done


def scaled(png, width, height, folder):
    """A PNG as the platform scales it into width x height: RGB bytes."""
    out = os.path.join(folder, "scaled-%dx%d.ppm" % (width, height))
    subprocess.run([os.path.join(NATIVE, "tests", "web", "scale_reference"), png, str(width),
                    str(height), out], check=True)
    with open(out, "rb") as f:
        data = f.read()
    header = re.match(rb"P6\n(\d+) (\d+)\n255\n", data)
    return data[header.end():]


def rgb_of(rgba):
    return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def first_difference(a, b, width):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            return "first difference at (%d, %d): %s against %s" % (
                (i // 3) % width, (i // 3) // width, a[i:i + 3].hex(), b[i:i + 3].hex())
    return "sizes %d and %d" % (len(a), len(b))


def web_compiler_line():
    """The title's edition line as the browser build has it: its compiler is
    the emscripten toolchain's clang."""
    out = subprocess.run(["em++", "-dM", "-E", "-x", "c++", "/dev/null"], capture_output=True,
                         text=True, check=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs")).stdout
    version = {m.group(1): m.group(2) for m in re.finditer(r"#define (__clang_\w+__) (\d+)", out)}
    return "(Clang %s.%s.%s version)" % (version["__clang_major__"], version["__clang_minor__"],
                                         version["__clang_patchlevel__"])


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(os.path.join(WEB, "web", "site"))
        cls.browser = Browser(1280, 960)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="prismo-page-")
        self.browser.size(1280, 960)

    def open(self, query=""):
        self.browser.go(self.site.url + query)
        self.assertTrue(self.browser.wait_for("window.prismoPage && window.prismoPage.titleAt"
                                              " !== null || window.prismoPage.phase === 'ended'"))

    def holds(self, count, after=0, still=80):
        """count holds in a row: each (puts so far, width, height, RGBA)."""
        return [(seen, width, height, base64.b64decode(data)) for seen, width, height, data in
                self.browser.value(HOLDS % (count, still, after))]

    def hold(self, after=0, still=80):
        return self.holds(1, after, still)[0]

    def burst(self, *keys):
        self.browser.value(BURST % [[k, c] for k, c in keys])

    def assert_canvas_is(self, png, pixels, width, height, what):
        expected = scaled(png, width, height, self.folder)
        got = rgb_of(pixels)
        self.assertTrue(got == expected, "%s: %s" % (what, first_difference(got, expected, width)))

    def native_figures(self, program, count, keys=b" ", **settings):
        folder = tempfile.mkdtemp(prefix="native-", dir=self.folder)
        done = native(program, folder, keys, PRISMO_CLOCK=CLOCK, PRISMO_FIGURES=str(count),
                      **settings)
        self.assertEqual(done.returncode, 0, done.stderr)
        return [os.path.join(folder, "%s-%05d.png" % (program, n)) for n in range(1, count + 1)]

    def test_the_title_is_the_native_text_screen_at_three_page_sizes(self):
        title = os.path.join(self.folder, "title.png")
        subprocess.run([os.path.join(NATIVE, "bench", "text_screen_shot"), title, "title",
                        web_compiler_line()], check=True, capture_output=True)
        # Twice the text screen's shape is not 4:3: every size blends.
        for width, height in ((1280, 960), (1000, 700), (640, 400)):
            with self.subTest(size=(width, height)):
                self.browser.size(width, height)
                self.open()
                _, w, h, pixels = self.hold(still=150)
                self.assertEqual((w, h), (width, height), "the canvas at the page's pixels")
                self.assert_canvas_is(title, pixels, w, h, "the title")

    def figures_match(self, program, query, typed, count=3, keys=b" ", **settings):
        """The page's first figures, each caught while it is held before the
        next, equal the native program's saved figures."""
        expected = self.native_figures(program, count, keys, **settings)
        self.open(query)
        self.burst(*typed)
        for n, (png, (_, w, h, pixels)) in enumerate(zip(expected, self.holds(count)), 1):
            self.assert_canvas_is(png, pixels, w, h, "%s figure %d" % (program, n))

    def test_first_figures_equal_the_native_ones(self):
        self.figures_match("prismo", "?speed=max&clock=" + CLOCK, [(" ", "Space")])

    def test_a_figure_after_c_and_after_b_equal_the_native_ones(self):
        for letter in ("c", "b"):
            with self.subTest(key=letter):
                self.figures_match("prismo", "?speed=max&clock=" + CLOCK,
                                   [(" ", "Space"), (letter, "Key" + letter.upper())], count=2,
                                   keys=b" " + letter.encode())

    def test_ega_figures_equal_the_native_ones(self):
        self.figures_match("prismo", "?speed=max&adapter=ega&clock=" + CLOCK, [(" ", "Space")],
                           count=2, PRISMO_ADAPTER="ega")

    def test_vga_edition_figures_equal_the_native_ones(self):
        self.figures_match("vgaprism", "?program=vgaprism&speed=max&clock=" + CLOCK,
                           [(" ", "Space")], count=2)

    def assert_same_picture(self, path, expected_path, what):
        # Told in a line: a whole picture's rows in a failure's diff take
        # minutes to print.
        width, height, rows, palette = read_png(path)
        want_width, want_height, want_rows, want_palette = read_png(expected_path)
        self.assertEqual((width, height, palette), (want_width, want_height, want_palette), what)
        wrong = [(x, y) for y, (row, want) in enumerate(zip(rows, want_rows))
                 for x, (p, q) in enumerate(zip(row, want)) if p != q]
        self.assertTrue(not wrong, "%s: %d pixels differ, the first at %s" % (
            what, len(wrong), wrong[:1]))

    def test_the_screenshot_key_downloads_the_figure_on_screen(self):
        expected = self.native_figures("prismo", 3)
        downloads = os.path.join(self.folder, "downloads")
        os.mkdir(downloads)
        self.browser.call("Browser.setDownloadBehavior", _browser=True, behavior="allow",
                          downloadPath=downloads)
        self.open("?speed=max&clock=" + CLOCK)
        self.browser.value(SHOT_OF_FIRST_HOLD % ("F9", "F9"))  # Ctrl+F9
        path = os.path.join(downloads, "prismo-shot-00001.png")
        deadline = time.monotonic() + 20
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(path), os.listdir(downloads))
        self.assert_same_picture(path, expected[0], "the held first figure, whole")
        self.assertIn("prismo-shot-00001.png", self.browser.value("window.prismoPage.notes.join()"))

    def test_p_pauses_with_no_frames_and_esc_ends_keeping_the_screen(self):
        self.open()
        self.browser.key(" ", code="Space", text=" ", windows_code=32)
        self.assertTrue(self.browser.wait_for("window.prismoPage.puts > 20"))
        self.browser.key("p", code="KeyP", text="p", windows_code=80)
        seen, _, _, _ = self.hold(still=300)
        time.sleep(1)  # how long nothing is drawn: the absence of frames
        self.assertEqual(self.browser.value("window.prismoPage.puts"), seen, "frames while paused")
        self.browser.key("Escape", code="Escape", windows_code=27)  # resumes, as any key
        self.browser.key("Escape", code="Escape", windows_code=27)
        self.assertTrue(self.browser.wait_for("window.prismoPage.phase === 'ended'"))
        self.assertEqual(self.browser.value("window.prismoPage.status"), 0)
        _, w, h, pixels = self.hold()
        self.assertEqual((w, h), (1280, 960), "the last screen kept as it was")
        # A key starts it again, without loading the page again.
        self.browser.key(" ", code="Space", text=" ", windows_code=32)
        self.assertTrue(self.browser.wait_for("window.prismoPage.phase === 'running' &&"
                                              " window.prismoPage.titleAt !== null"))

    def test_alt_enter_and_a_double_click_toggle_full_screen(self):
        self.open()
        full = "document.fullscreenElement === document.getElementById('screen')"
        self.browser.key("Enter", code="Enter", modifiers=1, windows_code=13)  # Alt+Enter
        self.assertTrue(self.browser.wait_for(full, 10), "full screen on Alt+Enter")
        self.browser.key("Enter", code="Enter", modifiers=1, windows_code=13)
        self.assertTrue(self.browser.wait_for("!(%s)" % full, 10), "back from it")
        for kind, count in (("mousePressed", 1), ("mouseReleased", 1), ("mousePressed", 2),
                            ("mouseReleased", 2)):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=640, y=480,
                              button="left", clickCount=count)
        self.assertTrue(self.browser.wait_for(full, 10), "full screen on a double click")
        self.assertEqual(self.browser.value("window.prismoPage.phase"), "running")

    def test_the_speed_keys_step_the_speed_and_say_so(self):
        self.open()
        self.browser.key(" ", code="Space", text=" ", windows_code=32)
        notes = "window.prismoPage.notes"
        for key, code in (("F8", 119), ("F7", 118), ("F7", 118)):
            self.browser.key(key, code=key, modifiers=2, windows_code=code)  # Ctrl
        self.assertTrue(self.browser.wait_for(notes + ".length === 3"))
        said = self.browser.value(notes)
        speeds = [float(re.search(r"([\d.]+) k pixels/s", note).group(1)) for note in said]
        self.assertGreater(speeds[0], 250, said)  # one step up from the default
        self.assertLess(speeds[2], speeds[1], said)
        self.assertLess(speeds[1], speeds[0], said)

    def test_a_failure_stays_on_the_text_screen_until_a_key(self):
        # The full edition without an adapter; the VGA edition without a
        # VGA, its runtime's error report.
        # The status is the native programs' (the runtime's report ends
        # with 0).
        for query, program, status in (("?adapter=none", "prismo", 1),
                                       ("?program=vgaprism&adapter=ega", "vgaprism", 0)):
            with self.subTest(program=program):
                self.open(query)
                self.browser.key(" ", code="Space", text=" ", windows_code=32)
                lit = self.browser.wait_for(LOWER_ROWS_LIT)
                self.assertTrue(lit, "the words on the text screen's lower rows")
                self.assertEqual(self.browser.value("window.prismoPage.phase"), "running",
                                 "waiting for a key, as on a terminal")
                # Keys typed in the first half second do not answer the words.
                self.hold(still=700)
                self.browser.key("x", code="KeyX", text="x", windows_code=88)
                self.assertTrue(self.browser.wait_for("window.prismoPage.phase === 'ended'"))
                self.assertEqual(self.browser.value("window.prismoPage.status"), status)
                self.hold()
                self.assertTrue(self.browser.value(LOWER_ROWS_LIT), "the words stay on the page")

    def test_bad_settings_in_the_address_are_refused_as_the_environments(self):
        env = {"PATH": "/usr/bin:/bin", "PRISMO_DISPLAY": "headless", "PRISMO_SPEED": "fast"}
        done = subprocess.run([os.path.join(NATIVE, "full", "prismo")], env=env,
                              capture_output=True, text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 2)
        native_words = done.stderr.strip().split(": ", 1)[1].replace("PRISMO_SPEED=", "speed=")
        cases = [("?speed=fast", native_words),
                 ("?sped=1", '"sped" is not a setting'),
                 ("?program=other", 'program="other" is not valid')]
        for query, words in cases:
            with self.subTest(query=query):
                self.browser.go(self.site.url + query)
                self.assertTrue(self.browser.wait_for("window.prismoPage.phase === 'ended'"))
                said = self.browser.value("document.getElementById('said').textContent")
                self.assertIn(words, said)
                self.assertEqual(self.browser.value("window.prismoPage.titleAt"), None,
                                 "nothing drawn")

    def test_the_page_in_one_file_opens_from_disk(self):
        self.browser.go("file://" + os.path.join(WEB, "web", "prismo.html") + "?program=vgaprism")
        self.assertTrue(self.browser.wait_for("window.prismoPage.titleAt !== null"))
        self.assertEqual(self.browser.value("window.prismoPage.program"), "vgaprism")


def main():
    global NATIVE, WEB
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    NATIVE, WEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    del sys.argv[1:3]
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
