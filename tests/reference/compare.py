"""Runs every scenario through `vortana --headless` and through the reference, and compares the
screens pixel by pixel and the program state field by field.

usage: python3 compare.py VORTANA [--only NAME ...] [--diff DIR] [--list]

--diff DIR writes, for every failing scenario, NAME-expected.png, NAME-actual.png and
NAME-diff.png (the program's screen dimmed, differing pixels in magenta, open pixels unchanged)."""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gfx import ANY, EITHER, EXACT, H, W  # noqa: E402
from screens import run  # noqa: E402

SEED = 1


def rep(token, n):
    return " ".join([token] * n)


# name, key script
SCENARIOS = [
    ("title", ""),
    ("title esc", "esc"),
    ("title other keys ignored", "up left f1 idle:2 x idle:1"),
    ("title end of first turn", "idle:57 esc"),
    ("title parabola turn", "idle:180 esc"),
    ("title sine turn", "idle:430 esc"),
    ("activity start", "enter"),
    ("enter and other keys do nothing", "enter enter x f2"),
    ("A1 up", "enter up"),
    ("A1 down to 0 and clamp", "enter down down"),
    ("A1 two digits, restored", "enter %s right" % rep("up", 9)),
    ("A2 9 to 10", "enter right %s" % rep("up", 5)),
    ("A2 26 and clamp", "enter right %s" % rep("up", 22)),
    ("A2 down", "enter right down"),
    ("B1 up", "enter right right up"),
    ("B1 down to 0 and clamp", "enter right right down down"),
    ("B2 18 and clamp", "enter right right right %s" % rep("up", 14)),
    ("B2 down", "enter right right right down"),
    ("right to colour field", "enter right right right right"),
    ("left to colour field", "enter left"),
    ("colour to B2", "enter left left"),
    ("colour wraps to A1", "enter left right"),
    ("colour up", "enter left up"),
    ("colour down wraps to 15", "enter left down"),
    ("colour 15 up wraps to 1", "enter left down up"),
    ("colour 3 and back to A1", "enter left up up right"),
    ("crossed A during run", "enter %s right %s space idle:3" % (rep("up", 4), rep("down", 3))),
    ("crossed A after enter", "enter %s right %s space idle:3 enter" % (rep("up", 4), rep("down", 3))),
    ("crossed B after enter", "enter right right %s space idle:3 enter" % rep("up", 5)),
    ("crossed A and B, then edit",
     "enter %s right right right %s space idle:3 enter down" % (rep("up", 9), rep("down", 5))),
    ("start values during run", "enter space idle:30"),
    ("start values after enter", "enter space idle:30 enter"),
    ("A1=A2 during run", "enter %s space idle:30" % rep("up", 4)),
    ("A1=A2 after enter", "enter %s space idle:30 enter" % rep("up", 4)),
    ("B1=B2 after enter", "enter right right %s space idle:30 enter" % rep("up", 4)),
    ("largest product during run",
     "enter down right %s right down right %s space idle:40" % (rep("up", 21), rep("up", 13))),
    ("largest product after enter",
     "enter down right %s right down right %s space idle:40 enter" % (rep("up", 21), rep("up", 13))),
    ("A=(0;5) after enter", "enter down space idle:30 enter"),
    ("colour 3 run after enter", "enter left up up space idle:30 enter"),
    ("white points stay after enter", "enter left down space idle:3000 enter"),
    ("dense run, start values", "enter space idle:20000"),
    ("dense run, largest product",
     "enter down right %s right down right %s space idle:50000" % (rep("up", 21), rep("up", 13))),
    ("two digits after a run", "enter %s right space idle:5 enter" % rep("up", 9)),
    ("keys during run ignored", "enter space idle:2 up esc space idle:2 enter"),
    ("arrow after space is dropped", "enter space up"),
    ("run then edit", "enter space idle:5 enter up right up"),
    ("exit screen", "enter esc"),
    ("exit then fresh activity", "enter up right up esc enter"),
    ("exit then fresh chooser", "enter left up up esc space enter"),
    ("exit screen arrows ignored", "enter esc up down left right x"),
    ("exit screen esc", "enter esc esc"),
    ("run then exit", "enter space idle:3 enter esc"),
]

PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def run_program(binary, keys):
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "screen.pgm")
        out = subprocess.run([binary, "--headless", "--keys", keys, "--seed", str(SEED), "--dump", dump,
                              "--state"], capture_output=True, text=True, check=True).stdout
        data = open(dump, "rb").read()
    header = b"P5\n640 350\n15\n"
    if not data.startswith(header) or len(data) != len(header) + W * H:
        raise ValueError("unexpected dump format")
    import json
    return data[len(header):], json.loads(out)


def screen_diffs(p, actual):
    g, diffs = p.g, []
    for i, (want, got) in enumerate(zip(g.px, actual)):
        if want != got:
            sure = g.sure[i]
            if sure == EXACT or sure == EITHER and got != g.alt[i]:
                diffs.append((i % W, i // W, want, got))
    return diffs


def same_value(a, b):
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same_value(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) <= 1e-6 * max(1.0, abs(a))
    return a == b


def state_diffs(expected, actual):
    keys = list(expected) + [k for k in actual if k not in expected]
    return [(k, expected.get(k), actual.get(k)) for k in keys if not same_value(expected.get(k), actual.get(k))]


def write_png(path, rgb_rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgb_rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_diff_images(directory, name, p, actual, diffs):
    os.makedirs(directory, exist_ok=True)
    base = os.path.join(directory, name.replace(" ", "_").replace("/", "_"))
    expected = p.g.px
    write_png(base + "-expected.png", [[PALETTE[expected[y * W + x]] for x in range(W)] for y in range(H)])
    write_png(base + "-actual.png", [[PALETTE[actual[y * W + x]] for x in range(W)] for y in range(H)])
    bad = {(x, y) for x, y, _, _ in diffs}
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            if (x, y) in bad:
                row.append((255, 0, 255))
            elif p.g.sure[y * W + x] == ANY:
                row.append(PALETTE[actual[y * W + x]])
            else:
                row.append(tuple(v // 3 for v in PALETTE[actual[y * W + x]]))
        rows.append(row)
    write_png(base + "-diff.png", rows)
    return base + "-diff.png"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("vortana")
    ap.add_argument("--only", action="append", help="run only the scenarios with these names")
    ap.add_argument("--diff", metavar="DIR", help="write diff images of failing scenarios here")
    ap.add_argument("--list", action="store_true", help="list the scenarios and their keys")
    args = ap.parse_args(argv)
    chosen = [s for s in SCENARIOS if not args.only or s[0] in args.only]
    if args.list:
        for name, keys in chosen:
            print("%-32s %s" % (name, keys))
        return 0
    passed = failed = 0
    for name, keys in chosen:
        actual, actual_state = run_program(args.vortana, keys)
        p = run(keys, SEED)
        diffs = screen_diffs(p, actual)
        sdiffs = state_diffs(p.state_json(), actual_state)
        if not diffs and not sdiffs:
            passed += 1
            print("OK    %s" % name)
            continue
        failed += 1
        print("FAIL  %s  [keys: %s]" % (name, keys))
        if diffs:
            first = ", ".join("(%d,%d) expected %d got %d" % d for d in diffs[:6])
            print("      %d pixels differ: %s" % (len(diffs), first))
        for key, want, got in sdiffs:
            print("      state %s: expected %s, got %s" % (key, want, got))
        if args.diff and diffs:
            print("      diff image: %s" % write_diff_images(args.diff, name, p, actual, diffs))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
