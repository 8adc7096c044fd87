"""A headless Chromium driven through the DevTools protocol over a pipe
(--remote-debugging-pipe: the browser reads commands on its descriptor 3
and answers on 4, each message JSON ending in a NUL byte), and the built
page served from a folder on loopback. Standard library only."""
import base64
import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Site:
    """A folder served on 127.0.0.1 on a free port, as a static host serves it."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, *args):
        pass


class ProtocolError(Exception):
    pass


class Browser:
    """One headless Chromium with one page (tab), its events kept as they come."""

    def __init__(self, width=1280, height=960, scale=1):
        path = chromium_path()
        if not path:
            raise RuntimeError("no Chromium: apt-get install chromium")
        self.profile = tempfile.mkdtemp(prefix="prismo-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        options = ["--headless=new", "--remote-debugging-pipe", "--no-first-run",
                   "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                   "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                   "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                   "--disable-backgrounding-occluded-windows", "--allow-file-access-from-files"]
        if os.geteuid() == 0:
            options.append("--no-sandbox")  # Chromium refuses to run as root otherwise

        def give_descriptors():
            # Out of the way first: either end may itself be 3 or 4.
            reads = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            writes = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(reads, 3)
            os.dup2(writes, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen([path] + options + ["about:blank"],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, pass_fds=(),
                                        preexec_fn=give_descriptors, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.size(width, height, scale)

    def close(self):
        try:
            self.call("Browser.close", _browser=True)
        except Exception:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def _send(self, message):
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.to_browser, data):]

    def _receive(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise ProtocolError("Chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, _browser=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not _browser:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            answer = self._receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise ProtocolError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def size(self, width, height, scale=1):
        """The page's viewport exactly, in CSS pixels, at a device pixel ratio."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def go(self, url):
        self.call("Page.navigate", url=url)

    def value(self, expression):
        """A JavaScript expression's value (awaited when it is a promise)."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30):
        """Until the expression is true on the page: its value then; None at the timeout."""
        deadline = time.monotonic() + timeout
        script = """new Promise((resolve) => {
            const until = performance.now() + %d;
            const look = () => {
                let v = null;
                try { v = (%s); } catch (e) { v = null; }
                if (v || performance.now() > until) resolve(v || null);
                else requestAnimationFrame(look);
            };
            look();
        })""" % (int(timeout * 1000), expression)
        while time.monotonic() < deadline:
            try:
                value = self.value(script)
            except ProtocolError:
                value = None  # a page still loading has no context yet
            if value:
                return value
        return None

    def key(self, key, code=None, text=None, modifiers=0, windows_code=0):
        """A key pressed and let go, as the keyboard sends it to the page."""
        down = {"type": "keyDown", "key": key, "code": code or key, "modifiers": modifiers,
                "windowsVirtualKeyCode": windows_code}
        if text is not None:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code or key,
                  modifiers=modifiers, windowsVirtualKeyCode=windows_code)

    def canvas_pixels(self):
        """The canvas as it is: (width, height, RGBA bytes)."""
        data = self.value("""(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 32768)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
            return [c.width, c.height, btoa(s)];
        })()""")
        return data[0], data[1], base64.b64decode(data[2])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
