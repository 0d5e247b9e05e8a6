#!/usr/bin/env python3
"""Finishes the built page: its HTML pages with the site's content security policy and the program's
facts, the service worker with the build's cache name and file list, and the one-file form of the
page (styles, scripts and WebAssembly inlined) that runs when opened from disk."""
import argparse
import base64
import gzip
import hashlib
import json
import re
import subprocess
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


# The facts the program's build writes (the kinds of exercise, the limits of a set and of a name)
# go into each page as a data block, read by its scripts at once: nothing more is fetched, and
# the one file holds them too. A data block is not run, so the policy has nothing to allow.
FACTS_MARK = '<script type="application/json" id="vortana-facts">FACTS</script>'
FACTS_FOUND = re.compile(r'<script type="application/json" id="vortana-facts">(.*?)</script>', re.S)


def with_facts(page, facts, name):
    if page.count(FACTS_MARK) != 1:
        fail(f"{name}: the line {FACTS_MARK!r} is not there exactly once")
    text = json.dumps(json.loads(facts), ensure_ascii=False, separators=(",", ":"))
    if "<" in text:
        fail("the facts hold '<' and cannot go into a page")
    return page.replace(FACTS_MARK, FACTS_MARK.replace("FACTS", text))


def facts_of(page_text, name="index.html"):
    """The facts a built page holds."""
    found = FACTS_FOUND.search(page_text)
    if not found:
        fail(f"{name}: no facts")
    return json.loads(found.group(1))


def write_facts(out, command):
    """The facts as the program's facts writer prints them, checked to be JSON, into `out`."""
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"{' '.join(command)} failed: {run.stderr.strip()}")
    try:
        json.loads(run.stdout)
    except ValueError as e:
        fail(f"{' '.join(command)} printed no JSON: {e}")
    out.write_text(run.stdout, encoding="utf-8")


def page(source, out, facts):
    text = with_policy(source.read_text(encoding="utf-8"), POLICY, source.name)
    out.write_text(with_facts(text, facts.read_text(encoding="utf-8"), source.name), encoding="utf-8")


def source_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def service_worker(site, template, files, teacher):
    digest = hashlib.sha256()
    for name in files + teacher:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    build = {"cache": "vortana-" + digest.hexdigest()[:16], "files": files, "teacher": teacher}
    text = template.read_text(encoding="utf-8")
    line = "const kBuild = { cache: 'vortana-unbuilt', files: [], teacher: [] };"
    if text.count(line) != 1:
        fail(f"{template}: the line {line!r} is not there exactly once")
    (site / "sw.js").write_text(text.replace(line, "const kBuild = " + json.dumps(build) + ";"), encoding="utf-8")


def teacher_files(site):
    """The teacher's page's files, as the built service worker lists them."""
    found = re.search(r'"teacher": (\[[^\]]*\])', (site / "sw.js").read_text(encoding="utf-8"))
    if not found:
        fail(f"{site / 'sw.js'}: no list of the teacher's page's files")
    return json.loads(found.group(1))


def sizes(site):
    """The bytes of the pupil's page (every file of the site but the teacher's page's), plain and
    each file gzipped, and of the teacher's page's own files."""
    teacher = set(teacher_files(site))
    files = sorted(p for p in site.rglob("*") if p.is_file())
    pupil = [p for p in files if p.relative_to(site).as_posix() not in teacher]
    own = [p for p in files if p.relative_to(site).as_posix() in teacher]
    gzipped = sum(len(subprocess.run(["gzip", "-9", "-n", "-c", str(p)], capture_output=True, check=True).stdout)
                  for p in pupil)
    return sum(p.stat().st_size for p in pupil), gzipped, sum(p.stat().st_size for p in own)


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        fail(f"index.html: {what} ({old!r}) is not there exactly once")
    return text.replace(old, new)


def page_script(source, name):
    """One of the page's own scripts for the one file: without its comment lines and its
    indentation (the code and its line breaks stay as written). Refused when a template string
    could span lines (a line of code with an odd number of backquotes)."""
    lines = [line.strip() for line in source.splitlines()]
    if any(line.count("`") % 2 for line in lines if not line.startswith("//")):
        fail(f"{name}: a template string over several lines; the script is kept as it is")
    return "\n".join(line for line in lines if line and not line.startswith("//"))


def inline(tag, source, name, hashes):
    if re.search(r"</" + tag + r"|<!--", source, re.IGNORECASE):
        fail(f"{name} holds '</{tag}' or '<!--' and cannot be inlined")
    body = "\n" + source.strip() + "\n"
    hashes.append(source_hash(body))
    return f"<{tag}>{body}</{tag}>"


def packed_text(name, data):
    """Bytes as a script element of no script type: gzipped, in base64, in lines of 120."""
    text = base64.b64encode(gzip.compress(data, 9, mtime=0)).decode()
    wrapped = "\n".join(text[i:i + 120] for i in range(0, len(text), 120))
    return f'<script id="{name}" type="application/octet-stream">\n{wrapped}\n</script>'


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
    # The program's files come inline: what the page's head asks for ahead of them goes.
    page = replace_once(page, '<link rel="preload" href="vortana.js" as="script">\n', "", "the program's preload")
    page = replace_once(page, '<link rel="preload" href="vortana.wasm" as="fetch" type="application/wasm" crossorigin>\n',
                        "", "the WebAssembly's preload")
    packed = packed_text("packed-wasm", (site / "vortana.wasm").read_bytes()) + "\n"
    css = inline("style", (site / "page.css").read_text(encoding="utf-8"), "page.css", styles)
    page = replace_once(page, '<link rel="stylesheet" href="page.css">', css, "the style sheet")
    keypad = inline("script", page_script((site / "keypad.js").read_text(encoding="utf-8"), "keypad.js"), "keypad.js", scripts)
    # The QR code library, as the program's WebAssembly: gzipped in base64; the page runs it once
    # unpacked, as a script the policy knows by its hash. The site's page loads it and the learning
    # platform's script when they are needed; here they are in the page from the start.
    library = (site / "qrcodegen.js").read_text(encoding="utf-8")
    scripts.append(source_hash(library))
    lms = inline("script", page_script((site / "lms.js").read_text(encoding="utf-8"), "lms.js"), "lms.js", scripts)
    page = replace_once(page, '<script src="keypad.js"></script>',
                        packed + keypad + "\n" + packed_text("packed-qrcodegen", library.encode()) + "\n" + lms,
                        "the keypad script")
    main = inline("script", page_script((site / "page.js").read_text(encoding="utf-8"), "page.js"), "page.js", scripts)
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


def classic_script(source, out):
    """The ES module of a library as a classic script: without its export line, its top-level
    `var` is a global of the page."""
    text = source.read_text(encoding="utf-8")
    line = re.search(r"^export default (\w+);\n", text, re.M)
    if not line or text.count("export ") != 1:
        fail(f"{source}: not one 'export default NAME;' line")
    out.write_text(without_comments(text.replace(line.group(0), "")), encoding="utf-8")


def without_comments(text):
    """A library's code without its explanations: the opening comment (its licence) stays; the
    other block comments, the comment lines, the indentation and the blank lines go. The lines stay
    lines, so that the code reads as before. Refused when a string or a template could hold a
    comment's marks."""
    if "`" in text or re.search(r"[\"'][^\"'\n]*(/\*|//)", text):
        fail("the library has a string with a comment's marks; it is kept as it is")
    end = text.index("*/") + 2 if text.lstrip().startswith("/*") else 0
    body = re.sub(r"/\*.*?\*/", "", text[end:], flags=re.S)
    lines = [line.strip() for line in body.splitlines()]
    return text[:end] + "\n" + "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    html = commands.add_parser("page", help="write an HTML page with the site's policy")
    html.add_argument("source", type=Path)
    html.add_argument("out", type=Path)
    html.add_argument("--facts", type=Path, required=True, help="the facts the program's build wrote")
    facts = commands.add_parser("facts", help="write the facts the program's facts writer prints")
    facts.add_argument("out", type=Path)
    facts.add_argument("writer", nargs="+", help="the facts writer, as a command")
    sw = commands.add_parser("service-worker", help="write SITE/sw.js from the template")
    sw.add_argument("site", type=Path)
    sw.add_argument("template", type=Path)
    sw.add_argument("files", nargs="+", help="the files to keep, relative to SITE")
    sw.add_argument("--teacher", nargs="+", default=[], help="the teacher's page's files, kept once it is opened")
    one = commands.add_parser("one-file", help="write the page as one self-contained HTML file")
    one.add_argument("site", type=Path)
    one.add_argument("out", type=Path)
    size = commands.add_parser("sizes", help="print the bytes of the pupil's and the teacher's pages")
    size.add_argument("site", type=Path)
    classic = commands.add_parser("classic-script", help="write an ES module's code as a classic script")
    classic.add_argument("source", type=Path)
    classic.add_argument("out", type=Path)
    args = parser.parse_args()
    if args.command == "page":
        page(args.source, args.out, args.facts)
    elif args.command == "facts":
        write_facts(args.out, args.writer)
    elif args.command == "service-worker":
        service_worker(args.site, args.template, args.files, args.teacher)
    elif args.command == "sizes":
        pupil, gzipped, teacher = sizes(args.site)
        print(f"{pupil:8d}  the pupil's page, in all (at most 250 000 bytes)\n{gzipped:8d}  the pupil's page, each file gzipped "
              f"(gzip -9, at most 90 000 bytes)\n{teacher:8d}  the teacher's page's own files (turma.html, its reader and its QR decoder)")
    elif args.command == "classic-script":
        classic_script(args.source, args.out)
    else:
        one_file(args.site, args.out)


if __name__ == "__main__":
    main()
