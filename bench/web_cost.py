#!/usr/bin/python3
"""What the browser edition costs, in a headless Chromium on this machine:
the CPU of all Chromium's processes together while drawing at the default
speed, at the title and paused (1280x960 page); the size of each program's
WebAssembly; how soon the title is on the canvas after the page is asked
for; and the full-speed drawing rate of the same WebAssembly with no one
watching, against the native program headless.

    web_cost.py NATIVE_BUILD WEB_BUILD
"""
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium import Browser, Site  # noqa: E402

SECONDS = 10
CLOCK = "10:20:30.45"
FIGURES = 400
TICKS = os.sysconf("SC_CLK_TCK")

# The program alone, drawing for no one (the headless display): the key
# that passes the title comes on its standard input, as a pipe gives it.
SPEED_PAGE = """<!DOCTYPE html><meta charset="utf-8"><script src="prismo.js"></script><script>
window.result = null;
let given = false;
const t0 = performance.now();
start_prismo({thisProgram: "prismo", page: {events: [], wake: null},
              stdin: () => { if (given) return null; given = true; return 32; },
              stdout: () => {}, stderr: () => {},
              preRun: [(m) => Object.assign(m.ENV, {PRISMO_DISPLAY: "headless",
                  PRISMO_SPEED: "max", PRISMO_FIGURES: "%d", PRISMO_CLOCK: "%s"})],
              onExit: (status) => { window.result = [status, performance.now() - t0]; }});
</script>""" % (FIGURES, CLOCK)


def descendants(root):
    """root and every process under it."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents[int(entry)] = int(fields[1])
            except OSError:
                pass
    found, grew = {root}, True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in found and pid not in found:
                found.add(pid)
                grew = True
    return found


def cpu_ticks(root):
    total = 0
    for pid in descendants(root):
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total


def cpu_percent(browser, seconds=SECONDS):
    root = browser.process.pid
    before, start = cpu_ticks(root), time.monotonic()
    time.sleep(seconds)
    used, spent = cpu_ticks(root) - before, time.monotonic() - start
    return 100.0 * used / TICKS / spent


def wasm_sizes(site):
    sizes = {}
    for program in ("prismo", "vgaprism"):
        with open(os.path.join(site, program + ".wasm"), "rb") as f:
            data = f.read()
        sizes[program] = (len(data) / 1024, len(gzip.compress(data, 9)) / 1024)
    return sizes


def native_rate(native):
    env = {"PATH": "/usr/bin:/bin", "PRISMO_DISPLAY": "headless", "PRISMO_SPEED": "max",
           "PRISMO_FIGURES": str(FIGURES), "PRISMO_CLOCK": CLOCK}
    times = []
    for _ in range(5):
        start = time.monotonic()
        subprocess.run([os.path.join(native, "full", "prismo")], input=b" ", env=env,
                       stdout=subprocess.DEVNULL, check=True)
        times.append(time.monotonic() - start)
    return FIGURES / statistics.median(times)


def web_rate(browser, site_folder):
    folder = tempfile.mkdtemp(prefix="prismo-speed-")
    try:
        for name in ("prismo.js", "prismo.wasm"):
            shutil.copy(os.path.join(site_folder, name), folder)
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(SPEED_PAGE)
        site = Site(folder)
        try:
            times = []
            for _ in range(5):
                browser.go(site.url)
                result = browser.wait_for("window.result", 120)
                if not result or result[0] != 0:
                    raise SystemExit("the headless run in the page failed: %r" % (result,))
                times.append(result[1] / 1000)
            return FIGURES / statistics.median(times)
        finally:
            site.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    native, web = sys.argv[1], sys.argv[2]
    site_folder = os.path.join(web, "web", "site")
    sizes = wasm_sizes(site_folder)
    site = Site(site_folder)
    browser = Browser(1280, 960)
    try:
        loads = []
        for _ in range(5):
            browser.go(site.url + "?clock=" + CLOCK)
            loads.append(browser.wait_for("window.prismoPage && window.prismoPage.titleAt"))
        time.sleep(1)
        title = cpu_percent(browser)
        browser.key(" ", code="Space", text=" ", windows_code=32)
        time.sleep(1)
        drawing = cpu_percent(browser)
        browser.key("p", code="KeyP", text="p", windows_code=80)
        time.sleep(1)
        paused = cpu_percent(browser)
        rate = web_rate(browser, site_folder)
    finally:
        browser.close()
        site.close()
    native_figures = native_rate(native)
    print("page load to the title: %.0f ms (median of %d; %s)"
          % (statistics.median(loads), len(loads), ", ".join("%.0f" % t for t in loads)))
    print("compressed (gzip -9): prismo %.1f KB, vgaprism %.1f KB"
          % (sizes["prismo"][1], sizes["vgaprism"][1]))
    print("full speed, no one watching: page %.0f figures/s, native %.0f figures/s"
          % (rate, native_figures))
    print("web CPU while drawing: %.1f%% of a core" % drawing)
    print("web CPU at the title and paused: %.1f%% / %.1f%%" % (title, paused))
    print("web size: prismo %.1f KB, vgaprism %.1f KB" % (sizes["prismo"][0], sizes["vgaprism"][0]))
    print("web speed vs native: %.2f" % (rate / native_figures))


if __name__ == "__main__":
    main()
