#!/usr/bin/env python3
"""Finishes the built page: its HTML pages with the site's content security policy, the service
worker with the build's cache name and file list, and the one-file form of the page (styles, scripts
and WebAssembly inlined) that runs when opened from disk."""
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


# The content security policy of every page of the site: only the site's own files, its
# WebAssembly, images from data: (the one file's icon) and blob: (a saved screen). A page that
# needs more adds it here. The one file has no files of its own: its inline styles and scripts are
# allowed by their hashes instead, and it connects nowhere.
POLICY = {
    "default-src": ["'self'"],
    "script-src": ["'self'", "'wasm-unsafe-eval'"],
    "style-src": ["'self'"],
    "img-src": ["'self'", "data:", "blob:"],
    "connect-src": ["'self'"],
    "object-src": ["'none'"],
    "base-uri": ["'none'"],
    "form-action": ["'none'"],
}
POLICY_MARK = '<meta http-equiv="Content-Security-Policy" content="POLICY">'


def policy_text(policy):
    return "; ".join(name + " " + " ".join(values) for name, values in policy.items())


def with_policy(page, policy, name):
    if page.count(POLICY_MARK) != 1:
        fail(f"{name}: the line {POLICY_MARK!r} is not there exactly once")
    return page.replace(POLICY_MARK, POLICY_MARK.replace("POLICY", policy_text(policy)))


def page(source, out):
    out.write_text(with_policy(source.read_text(encoding="utf-8"), POLICY, source.name), encoding="utf-8")


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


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


def inline(tag, source, name, hashes):
    if re.search(r"</" + tag + r"|<!--", source, re.IGNORECASE):
        fail(f"{name} holds '</{tag}' or '<!--' and cannot be inlined")
    body = "\n" + source.strip() + "\n"
    hashes.append(source_hash(body))
    return f"<{tag}>{body}</{tag}>"


def one_file(site, out):
    page = (site / "index.html").read_text(encoding="utf-8")
    built = policy_text(POLICY)
    if page.count(built) != 1:
        fail("index.html: the site's policy is not there exactly once")
    styles, scripts = [], []
    icon = base64.b64encode((site / "icons/vortana-192.png").read_bytes()).decode()
    page = replace_once(page, '<link rel="icon" href="icons/vortana-192.png" type="image/png">',
                        f'<link rel="icon" href="data:image/png;base64,{icon}" type="image/png">', "the icon")
    page = replace_once(page, '<link rel="apple-touch-icon" href="icons/vortana-192.png">\n', "", "the touch icon")
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "", "the manifest")
    wasm = base64.b64encode(gzip.compress((site / "vortana.wasm").read_bytes(), 9, mtime=0)).decode()
    wrapped = "\n".join(wasm[i:i + 120] for i in range(0, len(wasm), 120))
    packed = f'<script id="packed-wasm" type="application/octet-stream">\n{wrapped}\n</script>\n'
    css = inline("style", (site / "page.css").read_text(encoding="utf-8"), "page.css", styles)
    page = replace_once(page, '<link rel="stylesheet" href="page.css">', css, "the style sheet")
    keypad = inline("script", (site / "keypad.js").read_text(encoding="utf-8"), "keypad.js", scripts)
    page = replace_once(page, '<script src="keypad.js"></script>', packed + keypad, "the keypad script")
    lms = inline("script", (site / "lms.js").read_text(encoding="utf-8"), "lms.js", scripts)
    page = replace_once(page, '<script src="lms.js"></script>', lms, "the learning platform's script")
    main = inline("script", (site / "page.js").read_text(encoding="utf-8"), "page.js", scripts)
    program = inline("script", (site / "vortana.js").read_text(encoding="utf-8"), "vortana.js", scripts)
    page = replace_once(page, '<script src="page.js"></script>', main + "\n" + program, "the page script")
    policy = dict(POLICY, **{
        "default-src": ["'none'"],
        "script-src": scripts + ["'wasm-unsafe-eval'"],
        "style-src": styles,
        "img-src": ["data:", "blob:"],
        "connect-src": ["'none'"],
    })
    out.write_text(page.replace(built, policy_text(policy)), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    html = commands.add_parser("page", help="write an HTML page with the site's policy")
    html.add_argument("source", type=Path)
    html.add_argument("out", type=Path)
    sw = commands.add_parser("service-worker", help="write SITE/sw.js from the template")
    sw.add_argument("site", type=Path)
    sw.add_argument("template", type=Path)
    sw.add_argument("files", nargs="+", help="the files to keep, relative to SITE")
    one = commands.add_parser("one-file", help="write the page as one self-contained HTML file")
    one.add_argument("site", type=Path)
    one.add_argument("out", type=Path)
    args = parser.parse_args()
    if args.command == "page":
        page(args.source, args.out)
    elif args.command == "service-worker":
        service_worker(args.site, args.template, args.files)
    else:
        one_file(args.site, args.out)


if __name__ == "__main__":
    main()
