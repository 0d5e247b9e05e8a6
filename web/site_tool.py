#!/usr/bin/env python3
"""Finishes the built page: the service worker with the build's cache name and file list, and the
one-file form of the page (script and WebAssembly inlined) that runs when opened from disk."""
import argparse
import base64
import gzip
import hashlib
import json
import re
import sys
from pathlib import Path


def fail(message):
    sys.exit(f"site_tool: {message}")


def service_worker(site, template, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    build = {"cache": "vortana-" + digest.hexdigest()[:16], "files": files}
    text = template.read_text(encoding="utf-8")
    line = "const kBuild = { cache: 'vortana-unbuilt', files: [] };"
    if text.count(line) != 1:
        fail(f"{template}: the line {line!r} is not there exactly once")
    (site / "sw.js").write_text(text.replace(line, "const kBuild = " + json.dumps(build) + ";"), encoding="utf-8")


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        fail(f"index.html: {what} ({old!r}) is not there exactly once")
    return text.replace(old, new)


def inline_script(source, name):
    if re.search(r"</script|<!--", source, re.IGNORECASE):
        fail(f"{name} holds '</script' or '<!--' and cannot be inlined")
    return "<script>\n" + source.strip() + "\n</script>"


def one_file(site, out):
    page = (site / "index.html").read_text(encoding="utf-8")
    icon = base64.b64encode((site / "icons/vortana-192.png").read_bytes()).decode()
    page = replace_once(page, '<link rel="icon" href="icons/vortana-192.png" type="image/png">',
                        f'<link rel="icon" href="data:image/png;base64,{icon}" type="image/png">', "the icon")
    page = replace_once(page, '<link rel="apple-touch-icon" href="icons/vortana-192.png">\n', "", "the touch icon")
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "", "the manifest")
    wasm = base64.b64encode(gzip.compress((site / "vortana.wasm").read_bytes(), 9, mtime=0)).decode()
    wrapped = "\n".join(wasm[i:i + 120] for i in range(0, len(wasm), 120))
    packed = f'<script id="packed-wasm" type="application/octet-stream">\n{wrapped}\n</script>\n'
    keypad = inline_script((site / "keypad.js").read_text(encoding="utf-8"), "keypad.js")
    page = replace_once(page, '<script src="keypad.js"></script>', packed + keypad, "the keypad script")
    lms = inline_script((site / "lms.js").read_text(encoding="utf-8"), "lms.js")
    page = replace_once(page, '<script src="lms.js"></script>', lms, "the learning platform's script")
    program = inline_script((site / "vortana.js").read_text(encoding="utf-8"), "vortana.js")
    main = inline_script((site / "page.js").read_text(encoding="utf-8"), "page.js")
    page = replace_once(page, '<script src="page.js"></script>', main + "\n" + program, "the page script")
    out.write_text(page, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    sw = commands.add_parser("service-worker", help="write SITE/sw.js from the template")
    sw.add_argument("site", type=Path)
    sw.add_argument("template", type=Path)
    sw.add_argument("files", nargs="+", help="the files to keep, relative to SITE")
    one = commands.add_parser("one-file", help="write the page as one self-contained HTML file")
    one.add_argument("site", type=Path)
    one.add_argument("out", type=Path)
    args = parser.parse_args()
    if args.command == "service-worker":
        service_worker(args.site, args.template, args.files)
    else:
        one_file(args.site, args.out)


if __name__ == "__main__":
    main()
