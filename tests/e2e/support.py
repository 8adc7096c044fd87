"""What the end-to-end tests share: the binaries, a PNG reader, tmux,
waiting for something to happen."""
import glob
import json
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Seconds a wait gives up after: only a fault takes that long, but a build
# with the sanitizers beside other tests is several times slower.
TIMEOUT = 60


def binary(name):
    path = os.environ.get(name.upper() + "_BIN")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set %s_BIN to the built %s" % (name.upper(), name))
    return path


def built_file(variable, what):
    """The path in the environment variable, of something the build made."""
    path = os.environ.get(variable)
    if not path or not os.path.exists(path):
        raise RuntimeError("set %s to the built %s" % (variable, what))
    return path


def full_disk_shim():
    """The library that, preloaded, makes a folder's disk full."""
    return built_file("FULL_DISK_SHIM", "full disk shim")


def pictures_in(folder):
    """The pictures saved in folder, in the order of their names."""
    return sorted(glob.glob(os.path.join(folder, "*.png")))


def wait_until(condition, timeout=TIMEOUT, every=0.05, alive=None):
    """condition()'s first true value, looked for every so many seconds; None
    after timeout, or as soon as the process alive (a Popen), without which
    it cannot come true, has ended."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if alive is not None and alive.poll() is not None:
            return None
        if time.monotonic() >= deadline:
            return None
        time.sleep(every)


def clean_env(**settings):
    """The environment without any PRISMO_ setting of the caller's."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("PRISMO_")}
    env.update(settings)
    return env


def png_chunks(path):
    """The chunks of the PNG at path, in order, as (kind, body)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    return chunks


def png_header(path):
    """(width, height, bit depth, colour type) from the IHDR."""
    kind, body = png_chunks(path)[0]
    assert kind == b"IHDR", path
    return struct.unpack(">IIBB", body[:10])


def png_pixel_shape(path):
    """(pixels per unit across, down, unit) from the pHYs, or None."""
    for kind, body in png_chunks(path):
        if kind == b"pHYs":
            return struct.unpack(">IIB", body)
    return None


def read_png(path):
    """(width, height, rows, palette) of an 8-bit PNG or a 4-bit indexed
    one; rows of palette indices for an indexed image, of (r, g, b) tuples
    otherwise."""
    idat, palette = b"", None
    for kind, body in png_chunks(path):
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0 and (depth == 8 or (depth == 4 and colour_type == 3)), \
                (path, depth, colour_type)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    channels = {3: 1, 2: 3, 6: 4, 0: 1}[colour_type]
    raw = zlib.decompress(idat)
    # Filters work on bytes: the byte to the left is a whole pixel back, or
    # one byte back where pixels are smaller than a byte.
    stride = (width * channels * depth + 7) // 8
    back = max(1, channels * depth // 8)
    assert len(raw) == height * (stride + 1), path
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - back] if i >= back else 0
            up = previous[i]
            corner = previous[i - back] if i >= back else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 255
        previous = line
        if depth == 4:
            # Two pixels a byte, the high nibble first.
            indices = [n for byte in line for n in (byte >> 4, byte & 15)]
            rows.append(indices[:width])
        elif channels == 1:
            rows.append(list(line))
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
    return width, height, rows, palette


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6"
    width, height, maxval = int(parts[1]), int(parts[2]), int(parts[3])
    if maxval > 255:  # two bytes a sample, as ImageMagick may write: the high ones
        pixels = parts[4][: width * height * 6][0::2]
    else:
        pixels = parts[4][: width * height * 3]
    return width, height, pixels


class Tmux:
    """An 80x25 terminal of its own, on a private tmux server."""

    def __init__(self, command, env=None, width=80, height=25):
        self.socket = "prismo-test-%d-%d" % (os.getpid(), time.monotonic_ns())
        self.env = env or os.environ.copy()
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d",
                        "-x", str(width), "-y", str(height), command],
                       check=True, env=self.env)
        self.tmux("set-option", "-g", "remain-on-exit", "on")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p").split("\n")

    def send(self, *keys):
        self.tmux("send-keys", *keys)

    def cursor(self):
        x, y, shown = self.tmux("display-message", "-p",
                                "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(y), int(x), shown == "1"

    def wait_for(self, predicate, timeout=10.0):
        return wait_until(lambda: predicate(self.screen()), timeout) is not None

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def title_texts(prompt):
    """The title's fixed texts at their rows and columns; only the prompt
    differs between the editions."""
    return [
        (4, 25, "R A Z E D I D U R E Z O"),
        (14, 23, "Press 'P' to pause,"),
        (15, 29, "'C' to clear screen,"),
        (16, 29, "'B' to toggle background,"),
        (17, 29, "ESCape to exit,"),
        (18, 29, prompt),
    ]


def text_at(screen, row, column, length):
    """The text on screen at row, column counted from 1."""
    line = screen[row - 1] if row - 1 < len(screen) else ""
    return line[column - 1:column - 1 + length]


def wait_for_file(path, timeout=10.0):
    if not wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, timeout):
        return None
    time.sleep(0.05)
    with open(path) as f:
        return f.read()


def temp_dir(test):
    path = tempfile.mkdtemp(prefix="prismo-test-")
    test.addCleanup(shutil.rmtree, path, True)
    return path


class PaneRun:
    """One of the programs in its own pane (80x25 unless size says), run by
    the pane runner, with arguments if given."""

    def __init__(self, test, program, stdout_file=None, size=(80, 25), preload=None,
                 arguments=(), **settings):
        self.result = os.path.join(temp_dir(test), "result")
        command = " ".join([sys.executable, os.path.join(HERE, "pane_runner.py"), self.result,
                            binary(program)] + [shlex.quote(a) for a in arguments])
        env = clean_env(**settings)
        if stdout_file:
            env["PANE_STDOUT"] = stdout_file
        if preload:
            env["PANE_PRELOAD"] = preload
        self.term = Tmux(command, env=env, width=size[0], height=size[1])
        test.addCleanup(self.term.close)

    def pid(self):
        return int(wait_for_file(self.result + ".pid"))

    def finished(self):
        return os.path.exists(self.result)

    def poll(self):
        """As Popen's: None while the program runs."""
        return None if not self.finished() else self.ended()["status"]

    # The waits are generous: a build with the sanitizers starts and draws
    # several times slower, and more so beside other tests.
    def ended(self, timeout=30.0):
        text = wait_for_file(self.result, timeout)
        assert text is not None, "the program did not end"
        return json.loads(text)

    def wait_for_title(self, timeout=30.0):
        assert self.term.wait_for(lambda s: "R A Z E D I D U R E Z O" in s[3], timeout), \
            self.term.screen()
