"""Runs every example command of README.md and of the manual page and checks that it does what
the text beside it says. An example that has no check here fails the test, so that no example
goes unchecked; `make` targets named in the README must exist.

usage: python3 docs_examples.py VORTANA
       python3 docs_examples.py --web-sizes SITE   (the README's page sizes against a built site)
       python3 docs_examples.py --write-web-sizes SITE   (writes the built site's sizes into them)"""

import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
W, H = 640, 350


def readme_examples():
    """Each command line of the README's sh blocks, with its comment removed."""
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    for block in re.findall(r"```sh\n(.*?)```", text, re.S):
        for line in block.splitlines():
            line = re.sub(r"\s+# .*$", "", line).strip()
            if line:
                yield [line]


def unescape_roff(text):
    for roff, plain in [(r"\-", "-"), (r"\(dq", '"'), (r"\(aq", "'"), (r"\(rs", "\\"), (r"\e", "\\")]:
        text = text.replace(roff, plain)
    return text


def manpage_examples():
    """Each .RS block of the EXAMPLES section: its .B lines, one command each."""
    source = open(os.path.join(ROOT, "packaging", "vortana.1"), encoding="utf-8").read()
    section = source.split(".SH EXAMPLES", 1)[1].split("\n.SH ", 1)[0]
    for block in re.findall(r"^\.RS\n(.*?)^\.RE", section, re.S | re.M):
        yield [unescape_roff(line[3:]) for line in block.splitlines() if line.startswith(".B ")]


def png_pixels(path):
    """The colour of every pixel of a palette PNG, as RGB triples by row."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    chunks, idat, i = {}, b"", 8
    while i < len(data):
        n, kind = struct.unpack(">I4s", data[i:i + 8])
        body = data[i + 8:i + 8 + n]
        if kind == b"IDAT":
            idat += body
        chunks.setdefault(kind, body)
        i += 12 + n
    w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert colour == 3 and depth in (4, 8), (colour, depth)
    palette = [tuple(chunks[b"PLTE"][k:k + 3]) for k in range(0, len(chunks[b"PLTE"]), 3)]
    raw = zlib.decompress(idat)
    stride = (w * depth + 7) // 8
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if depth == 4:
            indexes = [line[x // 2] >> 4 if x % 2 == 0 else line[x // 2] & 15 for x in range(w)]
        else:
            indexes = list(line[:w])
        rows.append([palette[k] for k in indexes])
    return w, h, rows


class Examples:
    def __init__(self, binary, work):
        self.binary = os.path.abspath(binary)
        self.work = work
        bindir = os.path.join(work, "bin")
        os.makedirs(bindir)
        os.symlink(os.path.abspath(binary), os.path.join(bindir, "vortana"))
        self.env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"])

    def shell(self, lines):
        """Runs the example as written, in the scratch folder, with `vortana` on PATH."""
        result = subprocess.run(["bash", "-euo", "pipefail", "-c", "\n".join(lines)], cwd=self.work, env=self.env,
                                capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, f"exit {result.returncode}: {result.stderr}"
        return result.stdout

    def vortana(self, *args):
        result = subprocess.run([self.binary, *args], cwd=self.work, capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, f"exit {result.returncode}: {result.stderr}"
        return result.stdout

    def points_in_rectangle(self, png, a, b, colour):
        """Pixels of `colour` strictly inside the open rectangle AxB of the plane."""
        w, h, rows = png_pixels(os.path.join(self.work, png))
        assert (w, h) == (W, H), (w, h)
        x0, x1 = 30 + 20 * a[0], 30 + 20 * a[1]
        y0, y1 = 300 - 15 * b[1], 300 - 15 * b[0]
        return sum(rows[y][x] == colour for y in range(y0 + 1, y1) for x in range(x0 + 1, x1))


BLUE = (0, 0, 170)  # colour 1, the points' colour at start


def check_run_png(ex, lines):
    # "Draw the screen of a run on the starting intervals into a PNG, in the middle of the run":
    # points of colour 1 fill the open rectangle (1; 5) x (1; 5), and the run is still going.
    ex.shell(lines)
    assert ex.points_in_rectangle("run.png", (1, 5), (1, 5), BLUE) > 500, "no points in the rectangle"
    state = json.loads(ex.vortana("--headless", "--keys", "enter space idle:100000", "--state"))
    assert state["state"] == "ActivityRun", state["state"]


def check_raised_a2(ex, lines):
    # "Show the state after choosing A2 and raising it twice."
    state = json.loads(ex.shell(lines))
    assert (state["SelectedField"], state["A2"], state["state"]) == (2, 7, "ActivityPolling"), state


def check_readme_state(ex, lines):
    # "A2 is then 7 and the activity screen is polling again."
    state = json.loads(ex.shell(lines))
    assert (state["A2"], state["state"]) == (7, "ActivityPolling"), state


def check_recorded_session(ex, lines):
    # "Play a recorded session from a file, with the seed it starts with, and print where it
    # ends": A2 chosen and raised once; the same as the session's keys with --seed 5.
    out = ex.shell(lines)
    state = json.loads(out)
    assert (state["SelectedField"], state["A2"]) == (2, 6), state
    keys = open(os.path.join(ex.work, "lesson.txt")).read().split()
    assert keys[0] == "seed:5", keys
    assert out == ex.vortana("--headless", "--keys", " ".join(keys[1:]), "--seed", "5", "--state")


def check_readme_lesson(ex, lines):
    # "Play a recorded session from standard input, with the seed it starts with, and keep the
    # screen where it ends, in the middle of a run": points, and the same ones as with --seed 5.
    ex.shell(lines)
    assert ex.points_in_rectangle("lesson.png", (1, 5), (1, 5), BLUE) > 100, "no points in the rectangle"
    ex.vortana("--headless", "--keys", "enter idle:300 space idle:2000", "--seed", "5", "--png", "seeded.png")
    assert png_pixels(os.path.join(ex.work, "lesson.png")) == png_pixels(os.path.join(ex.work, "seeded.png"))
    ex.vortana("--headless", "--keys", "enter idle:300 space idle:2000", "--seed", "6", "--png", "other.png")
    assert png_pixels(os.path.join(ex.work, "lesson.png")) != png_pixels(os.path.join(ex.work, "other.png"))


def check_preset_run(ex, lines):
    # "Draw a run of a lesson that starts on A = (3; 13), B = (1; 12) in light magenta": points
    # of colour 13 fill that rectangle, none the rectangle of the start values outside it.
    ex.shell(lines)
    magenta = (0xff, 0x55, 0xff)
    assert ex.points_in_rectangle("aula.png", (3, 13), (1, 12), magenta) > 1000, "no points in the rectangle"
    assert ex.points_in_rectangle("aula.png", (1, 3), (1, 5), magenta) == 0, "points outside A x B"


def check_make_targets(ex, lines):
    # A `make` line names targets the Makefile has.
    for line in lines:
        for target in line.split()[1:]:
            if "=" in target:
                continue
            result = subprocess.run(["make", "-n", "-C", ROOT, target], capture_output=True, text=True, timeout=60)
            assert "No rule to make target" not in result.stderr, f"make has no target {target}"


FIGURE = re.compile(r"\d[\d,.]*\s?(µs|ms|ns|MB|KB|bytes|%|s\b|minutes)")
COMMAND = re.compile(r"`(make [a-z-]+|bench/[^`]+|build[a-z-]*/[^`]+|scripts/[^`]+)`")


def unsourced_figures():
    """Blocks of the README (paragraphs, list items, tables) that state a measured figure but
    name no command that measures it; a table may take its command from the text before it."""
    text = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    text = re.sub(r"```.*?```", "", text, flags=re.S)
    blocks = [b for b in re.split(r"\n\s*\n|\n(?=- )", text) if b.strip()]
    for i, block in enumerate(blocks):
        if block.startswith("#") or block.startswith("!") or not FIGURE.search(block):
            continue
        if COMMAND.search(block):
            continue
        if block.startswith("|") and i > 0 and COMMAND.search(blocks[i - 1]):
            continue
        yield block.strip().splitlines()[0][:100]


CHECKS = {
    'vortana --headless --keys "enter space idle:100000" --png run.png': check_run_png,
    'vortana --headless --keys "enter right up up" --state': check_raised_a2,
    'vortana --headless --keys "enter right up up space idle:5000 enter" --state': check_readme_state,
    "printf 'seed:5 enter idle:300 right idle:40 up\\n' > lesson.txt\n"
    "vortana --headless --keys-file lesson.txt --state": check_recorded_session,
    "printf 'seed:5 enter idle:300 space idle:2000\\n' | vortana --headless --keys-file - --png lesson.png":
        check_readme_lesson,
    'vortana --headless --preset "A=3;13 B=1;12 cor=13" --keys "enter space idle:6000" --png aula.png':
        check_preset_run,
}


# A figure of bytes in the documents: "137 541 B", "233,266 bytes", "about 145 KB". A "%3B" of an
# address and "13 B=1" of a preset are not figures.
SIZE = re.compile(r"(?<![%\w;])(\d[\d ,.]*\d|\d)\s?(B|bytes|KB)(?![=\w])")
# Figures of bytes in the documents that are not sizes of the page (memory taken per frame, an
# address's length), found by the words around them.
NOT_PAGE_SIZES = re.compile(r"KB per frame|KB/s|addresses of more than \S+ bytes")
SIZE_DOCUMENTS = ("README.md", "docs/web.md")


def number(text):
    return float(re.sub(r"[ ,]", "", text))


def gzipped_size(data):
    return len(subprocess.run(["gzip", "-9", "-n", "-c"], input=data, capture_output=True, check=True).stdout)


class PageSizes:
    """The sizes of the page as built, and which figures of the documents have been checked."""

    def __init__(self, site):
        # The page's files are the pupil's page: the site without the teacher's page's own files,
        # which only a browser that opens the teacher's page loads (the service worker lists them).
        sw = open(os.path.join(site, "sw.js"), encoding="utf-8").read()
        teacher = set(json.loads(re.search(r'"teacher": (\[[^\]]*\])', sw).group(1)))
        self.files, self.teacher = {}, 0
        for root, _, names in os.walk(site):
            for name in names:
                path = os.path.join(root, name)
                if os.path.relpath(path, site) in teacher:
                    self.teacher += os.path.getsize(path)
                else:
                    self.files[os.path.relpath(path, site)] = open(path, "rb").read()
        self.one_file = open(os.path.join(site, "..", "vortana.html"), "rb").read()
        package = os.path.join(site, "..", "vortana-scorm12.zip")
        self.package = os.path.getsize(package) if os.path.exists(package) else None
        self.texts = {d: open(os.path.join(ROOT, d), encoding="utf-8").read() for d in SIZE_DOCUMENTS}
        self.checked = {d: set() for d in SIZE_DOCUMENTS}
        self.failures = []
        # The figures as the build gives them, written as the documents write them: (document,
        # start, end, text).
        self.corrections = []

    def plain(self):
        return sum(len(b) for b in self.files.values())

    def gzipped(self):
        return sum(gzipped_size(b) for b in self.files.values())

    def expect(self, document, match, group, built, what, about=False):
        """The figure of `match`'s group `group` is the built `built` bytes (within 5 % for an
        "about N KB"; N KB otherwise is N KiB, rounded)."""
        text = match.group(group)
        self.checked[document].add(match.start(group))
        unit = SIZE.match(text)
        stated = number(unit.group(1)) if unit else number(text)
        if unit and unit.group(2) == "KB":
            right = abs(stated * 1024 - built) <= 0.05 * built if about else stated == round(built / 1024)
        else:
            right = stated == built
        if not right:
            self.failures.append(f"{document}: {what} is {text!r}, but `make web` built {built} bytes")
            self.corrections.append((document, match.start(group), match.end(group), written_like(text, built)))

    def find(self, document, pattern, what):
        m = re.search(pattern, self.texts[document])
        if not m:
            self.failures.append(f"{document}: no figure for {what}")
        return m

    def unchecked(self):
        """Every figure of bytes in the documents that no check covers."""
        for document, text in self.texts.items():
            for m in SIZE.finditer(text):
                around = " ".join(text[max(0, m.start() - 40):m.end() + 40].split())
                if m.start() not in self.checked[document] and not NOT_PAGE_SIZES.search(around):
                    yield f"{document}: {m.group(0)!r} in: ...{around}..."


def written_like(text, built):
    """`built` bytes written as the figure `text` is: "289,961 bytes", "189 186 B", "172 KB"."""
    unit = SIZE.match(text)
    if unit and unit.group(2) == "KB":
        return re.sub(r"^\d[\d ,]*\d|^\d", str(round(built / 1024)), text, count=1)
    separator = "," if "," in text else " " if re.search(r"\d \d", text) else ""
    digits = f"{built:,}".replace(",", separator)
    return re.sub(r"^\d[\d ,\n]*\d|^\d", digits, text, count=1)


def write_web_sizes(site):
    """Writes the built page's sizes into the README and docs/web.md, then checks them again."""
    sizes = PageSizes(site)
    check_readme_sizes(sizes)
    check_web_md_sizes(sizes)
    for document in SIZE_DOCUMENTS:
        text = sizes.texts[document]
        for d, start, end, figure in sorted(sizes.corrections, key=lambda c: -c[1]):
            if d == document:
                text = text[:start] + figure + text[end:]
        open(os.path.join(ROOT, document), "w", encoding="utf-8").write(text)
    return check_web_sizes(site)


def size_table(sizes):
    """docs/web.md's table of sizes as the built page gives it."""
    def figure(n, kb=False):
        text = f"{n:,} B".replace(",", " ")
        return text + f" ({round(n / 1024)} KB)" if kb else text
    names = sorted(sizes.files, key=lambda n: (n.startswith("vortana."), n.startswith("icons/"), n))
    rows = []
    for name in names:
        if name.startswith("icons/") and rows and rows[-1][0].startswith("icons/"):
            rows[-1] = (rows[-1][0] + ", " + name, rows[-1][1] + [sizes.files[name]])
        else:
            rows.append((name, [sizes.files[name]]))
    lines = ["| file | plain | gzip -9 |", "|---|---:|---:|"]
    for name, data in rows:
        lines.append(f"| {name} | {figure(sum(map(len, data)))} | {figure(sum(map(gzipped_size, data)))} |")
    lines.append(f"| **page** | **{figure(sizes.plain(), True)}** | **{figure(sizes.gzipped(), True)}** |")
    lines.append(f"| vortana.html (the page in one file) | {figure(len(sizes.one_file), True)} | "
                 f"{figure(gzipped_size(sizes.one_file))} |")
    return "\n".join(lines)


def check_readme_sizes(sizes):
    m = sizes.find("README.md", r"([\d,]+ bytes) for all the page's files \(([\d,]+ bytes) with\s+each file gzipped\),"
                   r"\s+([\d,]+ bytes) as one file", "the page's files")
    if m:
        sizes.expect("README.md", m, 1, sizes.plain(), "the page's files")
        sizes.expect("README.md", m, 2, sizes.gzipped(), "the page's files gzipped")
        sizes.expect("README.md", m, 3, len(sizes.one_file), "the one file")
    m = sizes.find("README.md", r"The teacher's page \(\"Turma\"\) adds ([\d,]+\sbytes)", "the teacher's page")
    if m:
        sizes.expect("README.md", m, 1, sizes.teacher, "the teacher's page's own files")
    m = sizes.find("README.md", r"`build-web/vortana\.html` \(about (\d+ KB)\)", "the one file")
    if m:
        sizes.expect("README.md", m, 1, len(sizes.one_file), "the one file", about=True)
    m = sizes.find("README.md", r"`build-web/vortana-scorm12\.zip`\s+\(about (\d+ KB)\)", "the package")
    if m and sizes.package is not None:
        sizes.expect("README.md", m, 1, sizes.package, "the package", about=True)


def check_web_md_sizes(sizes):
    """The table of docs/web.md: one row for each file of the page (or a few, named with commas),
    the page in all and the one file; and the limits the browser test holds them to."""
    doc = "docs/web.md"
    text = sizes.texts[doc]
    row = re.compile(r"^\| (?:\*\*)?([^|*]+?)(?:\*\*)? \| (?:\*\*)?([\d ]+ B)(?: \((\d+ KB)\))?(?:\*\*)? \| "
                     r"(?:\*\*)?([\d ]+ B)(?: \((\d+ KB)\))?(?:\*\*)? \|$", re.M)
    listed = set()
    for m in row.finditer(text):
        name = m.group(1).strip()
        if name == "page":
            data = list(sizes.files.values())
        elif name.startswith("vortana.html"):
            data = [sizes.one_file]
        else:
            names = [n.strip() for n in name.split(",")]
            missing = [n for n in names if n not in sizes.files]
            if missing:
                sizes.failures.append(f"{doc}: the table names {', '.join(missing)}, which the page has not")
                continue
            listed.update(names)
            data = [sizes.files[n] for n in names]
        plain, gzipped = sum(len(b) for b in data), sum(gzipped_size(b) for b in data)
        for group, built, what in [(2, plain, name), (3, plain, name), (4, gzipped, name + " gzipped"),
                                   (5, gzipped, name + " gzipped")]:
            if m.group(group):
                sizes.expect(doc, m, group, built, what)
    unlisted = sorted(set(sizes.files) - listed)
    if unlisted:
        sizes.failures.append(f"{doc}: the table of sizes lacks {', '.join(unlisted)}")
    m = sizes.find(doc, r"stays\s+under ([\d ]+ bytes) and the page's files under ([\d ]+ bytes) \(([\d ]+ bytes)"
                        r" gzipped, each file\)", "the limits")
    if m:
        for group, built, what in [(1, len(sizes.one_file), "the one file"), (2, sizes.plain(), "the page's files"),
                                   (3, sizes.gzipped(), "the page's files gzipped")]:
            sizes.checked[doc].add(m.start(group))
            if built >= number(m.group(group).removesuffix(" bytes")):
                sizes.failures.append(f"{doc}: {what} is over its limit of {m.group(group)}: {built} bytes")


def check_web_sizes(site):
    """Every figure of the page's size in the README and docs/web.md is that of the page as built."""
    sizes = PageSizes(site)
    check_readme_sizes(sizes)
    check_web_md_sizes(sizes)
    for figure in sizes.unchecked():
        sizes.failures.append(f"a figure of bytes that no check covers (add one to tests/docs_examples.py): {figure}")
    for failure in sizes.failures:
        print("FAIL " + failure)
    if sizes.failures:
        print("The table of docs/web.md for this build:\n" + size_table(sizes))
        return 1
    print(f"docs_examples: the page's sizes in the README and docs/web.md are those of the built page "
          f"({sizes.plain()} bytes)")
    return 0


def main(argv):
    if argv[1] == "--web-sizes":
        return check_web_sizes(argv[2])
    if argv[1] == "--write-web-sizes":
        return write_web_sizes(argv[2])
    binary = argv[1]
    examples = [("README.md", e) for e in readme_examples()] + [("vortana.1", e) for e in manpage_examples()]
    failed = 0
    for where, lines in examples:
        text = "\n".join(lines)
        check = check_make_targets if lines[0].startswith("make ") else CHECKS.get(text)
        with tempfile.TemporaryDirectory() as work:
            try:
                assert check is not None, "an example that no check covers; add one to tests/docs_examples.py"
                check(Examples(binary, work), lines)
            except AssertionError as e:
                failed += 1
                print(f"FAIL {where}: {text}\n  {e}")
    for block in unsourced_figures():
        failed += 1
        print(f"FAIL README.md: a figure without the command that measures it: {block}")
    print(f"docs_examples: {len(examples)} examples checked, {failed} failures")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
