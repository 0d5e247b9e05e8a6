#!/usr/bin/env python3
"""Writes the seed corpus of the program fuzzer: short key scripts in the byte layout that
key_bytes.hpp describes. Tokens: enter esc space up down left right, xN (the previous key N more
times), idle:N, char:N (an ordinary character code), ext:N (an extended scan code), f1..f10."""
import pathlib
import sys

KNOWN = ["enter", "esc", "space", "up", "down", "left", "right"]


def encode(script):
    out = bytearray()
    for token in script.split():
        if token in KNOWN:
            out.append(KNOWN.index(token))
        elif token.startswith("x"):
            n = int(token[1:])
            while n > 0:
                chunk = min(n, 31)
                out.append(0x60 | (chunk - 1))
                n -= chunk
        elif token.startswith("idle:"):
            n = int(token[5:])
            if n <= 24:
                out.append(0x80 | (n - 1))
            else:
                size = max(1, ((n - 1).bit_length() + 7) // 8)
                out.append(0x80 | (23 + size))
                out += (n - 1).to_bytes(size, "little")
        elif token.startswith("char:"):
            out += bytes([0xA0, int(token[5:])])
        elif token.startswith("ext:"):
            out += bytes([0xC0, int(token[4:])])
        elif token.startswith("f"):
            out.append(0xE0 | (int(token[1:]) - 1))
        else:
            raise SystemExit(f"unknown token {token}")
    return bytes(out)


SEEDS = {
    "quit_at_title": "esc",
    "activity_then_quit": "enter esc esc",
    "one_run": "enter space idle:100 enter esc esc",
    "fields_cycle": "enter right x5 left x5 esc esc",
    "colours_wrap": "enter left up x16 down x16 space idle:30 enter esc esc",
    "crossed_a": "enter up x9 space idle:40 enter space idle:5 enter esc esc",
    "crossed_b": "enter right right right up x9 space idle:40 enter esc esc",
    "bounds": "enter down down right up x30 right down down right up x20 space idle:300 enter esc esc",
    "equal_ends": "enter up x3 right down space idle:60 enter esc esc",
    "largest_product": "enter down right up x21 right down right up x13 space idle:3000 enter esc esc",
    "other_keys": "char:97 char:0 ext:71 f1 f10 enter char:13 ext:28 enter space char:27 ext:72 enter esc up enter esc",
    "arrows_elsewhere": "up down left right enter space up down left right enter esc left right up down enter esc",
    "arrow_after_space": "enter space left right up down idle:10 enter esc esc",
    "long_idle": "idle:70000 enter idle:70000 space idle:1000000 enter esc esc",
    "again_from_exit": "enter up right up space idle:10 enter esc enter right right space idle:10 enter esc esc",
}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "seeds")
    folder.mkdir(parents=True, exist_ok=True)
    for name, script in SEEDS.items():
        (folder / name).write_bytes(encode(script))


if __name__ == "__main__":
    main()
