"""Writes the starting corpora in corpus/<target>/ (run from fuzz/). The key
path's inputs are steps: a byte below 0x80 sends that many + 1 bytes that
follow it from the terminal; one above wakes the program that many ms
(its low seven bits) later, to read what waits, the next byte + 1 at most a
read; the settings' inputs
are environments, NAME=VALUE texts each ended by a 0 byte; the key buffer's
are operations, one a byte (low two bits: push, pop, clear, look)."""
import os


def write(target, name, data):
    os.makedirs("corpus/" + target, exist_ok=True)
    with open("corpus/%s/%s" % (target, name), "wb") as f:
        f.write(data)


def paced(*parts):
    """parts: (gap, bytes) or (gap, bytes, most a read): the bytes sent at
    once, then the program wakes gap ms later and reads them."""
    out = bytearray()
    for part in parts:
        gap, data = part[0], part[1]
        size = part[2] if len(part) > 2 else 256
        for i in range(0, len(data), 64):
            chunk = data[i:i + 64]
            out += bytes([len(chunk) - 1]) + chunk
        out += bytes([0x80 | (gap & 0x7F), size - 1])
    return bytes(out)


def environment(*entries):
    return b"\0".join(e.encode() if isinstance(e, str) else e for e in entries) + b"\0"


def push(value):
    return value << 2


T = "term_decoder"
write(T, "arrows", paced((1, b"\x1b[A\x1b[B\x1b[C\x1b[D")))
write(T, "application_keys", paced((1, b"\x1bOA\x1bOP\x1bOS\x1bOj\x1bOM\x1bOX")))
write(T, "editing_and_function", paced((1, b"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[15~\x1b[24~")))
write(T, "modified", paced((1, b"\x1b[1;5A\x1b[1;2P\x1b[3;3~\x1b[15;5~\x1b[1;8D")))
write(T, "linux_console", paced((1, b"\x1b[[A\x1b[[E")))
write(T, "lone_escape_then_quiet", paced((1, b"\x1b"), (60, b""), (1, b"a\x1b"), (45, b""), (1, b"[")))
write(T, "escape_split_across_reads", paced((20, b"\x1b"), (20, b"["), (20, b"B")))
write(T, "escape_read_late", paced((1, b"\x1b"), (100, b"[A")))
write(T, "up_burst_cut_by_reads", paced((1, b"\x1b[A" * 86, 7), (50, b"\x1b[A" * 3, 1)))
write(T, "alt_letters_and_esc_o", paced((1, b"\x1bx\x1bA\x1bO"), (50, b"q")))
write(T, "utf8", paced((1, "äß░€".encode() + b"a\xc3"), (2, b"b")))
write(T, "unknown_and_cut_off",
      paced((1, b"\x1b[99~a\x1b[<0;5;9Mb\x1b[1\r\x1b[\x1b[A\x1b[12;"), (1, b"z")))
write(T, "overlong", paced((1, b"\x1b[" + b"1" * 20 + b"Az")))
write(T, "controls", paced((1, b"\x00\x01\x7f\r\t\x1b[Z")))

S = "settings"
write(S, "every_setting",
      environment("PRISMO_ADAPTER=ega", "PRISMO_DISPLAY=headless", "PRISMO_SPEED=5000",
                  "PRISMO_CLOCK=23:59:58.99", "PRISMO_SAVE=/tmp/x", "PRISMO_FIGURES=12",
                  "HOME=/root"))
write(S, "defaults", environment("PATH=/usr/bin", "PRISMO_DISPLAY=", "PRISMO_SPEED=max"))
write(S, "bad_numbers", environment("PRISMO_SPEED=-5", "PRISMO_FIGURES=1000000001"))
write(S, "bad_clock", environment("PRISMO_CLOCK=24:00:00.00"))
write(S, "misspelt_name", environment("PRISMO_SPEEED=9", "PRISMO_SPEED=9"))
write(S, "control_bytes",
      environment(b"PRISMO_ADAPTER=v\x1b[2Jga\n\x7f\x9b", b"PRISMO_\x01\xff=1"))
write(S, "terminal_display",
      environment("PRISMO_DISPLAY=terminal", "PRISMO_TERMINAL=sixel", "TERM=xterm"))
write(S, "long_utf8_value", environment("PRISMO_DISPLAY=" + "ä€𝄞" * 40))
write(S, "screensaver_window",
      environment("XSCREENSAVER_WINDOW=0x1a00007", "PRISMO_DISPLAY=headless"))
write(S, "bad_screensaver_window", environment("XSCREENSAVER_WINDOW=0x20000000"))

K = "key_buffer"
write(K, "fill_past_capacity", bytes([push(i) for i in range(1, 20)] + [1] * 18))
write(K, "round_the_ring", bytes([push(7), 1] * 40 + [push(3), 2, 3]))
write(K, "mixed", bytes([push(5), push(6), 1, push(9), 2, push(1)] * 6 + [1, 1, 3]))
