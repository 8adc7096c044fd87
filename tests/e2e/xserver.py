"""A private X server (Xvfb) and the tools that drive it like a person."""
import ctypes
import os
import select
import subprocess
import tempfile
import time

from support import read_ppm, wait_until


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _MapNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class _KeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("root", ctypes.c_ulong), ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("keycode", ctypes.c_uint),
                ("same_screen", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("map", _MapNotify), ("key", _KeyEvent),
                ("pad", ctypes.c_long * 24)]


_KEY_PRESS = 2
_MAP_NOTIFY = 19
_KEY_PRESS_MASK = 1 << 0
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def _xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    x11.XSetErrorHandler.restype = ctypes.c_void_p
    x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    return x11


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)


class _Watch:
    """A connection of the test's own, told of the events it asks for on one
    window (the root window unless named)."""

    def __init__(self, x, window, mask):
        self.x11 = _xlib()
        # The window may be gone by now (a run that ended): Xlib's own
        # handler would end the test's process for the failed request.
        self.x11.XSetErrorHandler(_ignore_errors)
        self.display = self.x11.XOpenDisplay(x.display.encode())
        assert self.display, "cannot reach " + x.display
        self.window = (self.x11.XDefaultRootWindow(self.display) if window is None
                       else int(window))
        self.x11.XSelectInput(self.display, self.window, mask)
        self.x11.XSync(self.display, 0)

    def events(self):
        """The events told since the last look, in order."""
        self.x11.XSync(self.display, 0)
        event = _Event()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))
            yield event

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


class MapWatch(_Watch):
    """Every top-level window mapped on a server from now on, as the server
    tells (no window manager stands between)."""

    def __init__(self, x):
        super().__init__(x, None, _SUBSTRUCTURE_NOTIFY_MASK)
        self.mapped = []

    def windows_mapped(self):
        """The windows mapped so far, in order, once for each mapping."""
        for event in self.events():
            if event.map.type == _MAP_NOTIFY and event.map.event == self.window:
                self.mapped.append(event.map.window)
        return list(self.mapped)


class KeyWatch(_Watch):
    """The key presses the server gives a window (another client's) from
    now on, as it gives them: a key held down comes again as the server
    repeats it, each repeat a press."""

    def __init__(self, x, window):
        super().__init__(x, window, _KEY_PRESS_MASK)
        self.count = 0

    def presses(self):
        """How many so far."""
        for event in self.events():
            if event.key.type == _KEY_PRESS and event.key.window == self.window:
                self.count += 1
        return self.count


class XServer:
    """Started afresh for each test; up only once a client has connected, and
    started again if it dies on the way up (a fresh machine's first start can).
    It serves on when its last client leaves: by default an X server then
    resets and drops a client still connecting (a program opening its window
    while a look for that window ends), though a SIGHUP still resets it."""

    def __init__(self, test, size="1280x1024x24", attempts=3):
        self.log = tempfile.NamedTemporaryFile(prefix="prismo-xvfb-", suffix=".log")
        test.addCleanup(self.log.close)
        for _ in range(attempts):
            if self._start(size):
                test.addCleanup(self.stop)
                return
            self.stop()
        with open(self.log.name) as log:
            raise AssertionError("Xvfb did not come up:\n" + log.read())

    def _start(self, size):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write_end], stdout=self.log, stderr=self.log)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            ready, _, _ = select.select([f], [], [], 30)
            number = f.readline().strip() if ready else ""
        if not number.isdigit():
            return False
        self.display = ":" + number
        return self._reachable()

    def _reachable(self, timeout=10.0):
        x11 = _xlib()

        def connected():
            display = x11.XOpenDisplay(self.display.encode())
            if display:
                x11.XCloseDisplay(display)
            return bool(display)

        return wait_until(connected, timeout, every=0.1, alive=self.process) is not None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(10)

    def env(self, base):
        env = dict(base)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def run(self, *args, timeout=60):
        """A tool on this server; one that hangs fails the test instead of it."""
        return subprocess.run(list(args), env=self.env(os.environ), capture_output=True,
                              text=True, timeout=timeout)

    def find_window(self, name, timeout=15.0, alive=None):
        """The first visible window called name; None after timeout, or as
        soon as the process alive, which should show it, has exited."""
        def first():
            found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name)
            ids = found.stdout.split()
            return ids[0] if ids else None

        return wait_until(first, timeout, every=0.1, alive=alive)

    def window_exists(self, window):
        return self.run("xdotool", "getwindowname", window).returncode == 0

    def key(self, window, *keys):
        """Types keys as a person would: focus the window, press the keys."""
        self.run("xdotool", "windowfocus", "--sync", window)
        self.run("xdotool", "key", "--delay", "30", *keys)

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        x11 = _xlib()
        display = x11.XOpenDisplay(self.display.encode())
        assert display, "cannot reach " + self.display
        event = _Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        x11.XCloseDisplay(display)

    def screenshot(self, window, path):
        done = self.run("import", "-window", window, "ppm:" + path)
        assert done.returncode == 0, done.stderr

    def look_until(self, window, path, wanted, timeout=30.0):
        """Looks at window (a screenshot into path) until wanted(picture,
        previous picture or None) holds: that picture, or None after timeout.
        Pictures are read_ppm's (width, height, pixels)."""
        previous = None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.screenshot(window, path)
            picture = read_ppm(path)
            if wanted(picture, previous):
                return picture
            previous = picture
        return None

    def look_until_still(self, window, path, seconds, timeout=30.0):
        """Looks at window until it has stood still for seconds: that
        picture, or None after timeout."""
        previous, still_since = None, None
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            looked = time.monotonic()
            self.screenshot(window, path)
            picture = read_ppm(path)
            if picture != previous:
                previous, still_since = picture, time.monotonic()
            elif looked - still_since >= seconds:
                return picture
        return None


class Cleanups:
    """What a test case's addCleanup gives, for scripts outside a test."""

    def __init__(self):
        self.items = []

    def addCleanup(self, f, *args):
        self.items.append((f, args))

    def run(self):
        for f, args in reversed(self.items):
            f(*args)


def end_process(process):
    """Ends a process the test started: SIGTERM, then SIGKILL should it sit
    on that (openbox on a loaded machine can), what was under test having
    ended already."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_openbox(test, x):
    """A window manager on x (openbox), up once it has put its mark on the
    root window; ended with the test."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=x.env(os.environ),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.addCleanup(end_process, wm)
    up = wait_until(lambda: "window id" in x.run(
        "xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout, 30)
    test.assertTrue(up, "openbox did not come up")
    return wm


def start_xterm(x, command, env, log_path=None, attempts=3, options=()):
    """An 80x25 xterm titled "terminal" on x, running command (a list):
    (the xterm process, its window). An xterm that exits before its window
    shows is started again; its output goes to log_path. options go to
    xterm before the command."""
    log_path = log_path or os.devnull
    for _ in range(attempts):
        with open(log_path, "a") as log:
            term = subprocess.Popen(
                ["xterm", "-geometry", "80x25+0+0", "-T", "terminal"] + list(options) +
                ["-e"] + command,
                env=x.env(env), stdout=log, stderr=log)
        window = x.find_window("terminal", alive=term)
        if window is not None:
            return term, window
        if term.poll() is None:
            term.terminate()
        term.wait(10)
    with open(log_path) as log, open(x.log.name) as server_log:
        raise AssertionError("xterm did not come up on %s: %s\nXvfb said: %s"
                             % (x.display, log.read(), server_log.read()))
