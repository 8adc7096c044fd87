"""A private X server (Xvfb) and the tools that drive it like a person."""
import os
import subprocess
import time


class XServer:
    def __init__(self, test, size="1280x1024x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        test.addCleanup(self.stop)
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(10)

    def env(self, base):
        env = dict(base)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def run(self, *args):
        return subprocess.run(list(args), env=self.env(os.environ), capture_output=True,
                              text=True)

    def find_window(self, name, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % name)
            ids = found.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        return None

    def window_exists(self, window):
        return self.run("xdotool", "getwindowname", window).returncode == 0

    def key(self, window, *keys):
        """Types keys as a person would: focus the window, press the keys."""
        self.run("xdotool", "windowfocus", "--sync", window)
        self.run("xdotool", "key", "--delay", "30", *keys)

    def screenshot(self, window, path):
        done = self.run("import", "-window", window, "ppm:" + path)
        assert done.returncode == 0, done.stderr
