"""The three stroke fonts of the reference, read out of tables.md (the markdown tables and lists
as they were written), and the renderers that draw them: the small font of every text, the axis
digits and the big title letters with their heading slots."""

import os
import re

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tables.md")


def _num(text):
    return int(text.replace("\u2212", "-").strip())


def _point(text):
    m = re.fullmatch(r"\(\s*([^,]+),\s*([^)]+)\)", text.strip())
    return _num(m.group(1)), _num(m.group(2))


def _quoted(text):
    return re.findall(r'"([^"]*)"', text)


def _rows(lines, cells):
    for line in lines:
        if line.startswith("|") and not line.startswith("|---"):
            row = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(row) == cells:
                yield row


def load(path=TABLES):
    lines = open(path, encoding="utf-8").read().splitlines()

    # Small font: code -> list of groups (x, y, extra pixels down, strokes or None for a dot).
    small = {}
    for code, _char, _drawn, start, strokes, second in _rows(lines, 6):
        if not code.isdigit():
            continue
        down = 1 if "1 px down" in start else 0
        x, y = _point(start.split("+")[0] if down else start)
        groups = [(x, y, down, _quoted(strokes)[0])]
        if second != "\u2014":
            where, what = second.split(":", 1)
            sx, sy = _point(where)
            groups.append((sx, sy, 0, _quoted(what)[0] if '"' in what else None))
        small[int(code)] = groups

    # Axis digits: digit -> (dx, dy, strokes).
    axis = {}
    for digit, start, strokes in _rows(lines, 3):
        if digit.isdigit():
            m = re.fullmatch(r"\(`BigX`(?: \+ (\d+))?, `BigY`(?: \+ (\d+))?\)", start)
            axis[int(digit)] = (int(m.group(1) or 0), int(m.group(2) or 0), _quoted(strokes)[0])

    # Big letters: code -> {"outline": (dx, dy, [strings]), "inner": ..., "seed": (dx, dy, colour)}.
    big, current = {}, None
    for line in lines:
        m = re.match(r'- "(\w+)" draws', line)
        if m:
            current = big.setdefault(m.group(1), {"inner": None})
            continue
        m = re.match(r"  - (Outline|Then) from (\([^)]*\)): (.*)", line)
        if m and current is not None:
            key = "outline" if m.group(1) == "Outline" else "inner"
            current[key] = (*_point(m.group(2)), _quoted(m.group(3)))
            continue
        m = re.match(r"  - Fill seed (\([^)]*\)), placed with (colour 1|no colour)", line)
        if m and current is not None:
            current["seed"] = (*_point(m.group(1)), 1 if m.group(2) == "colour 1" else None)

    # Heading slots: list of (code, x0, y0, rule, scale, pass1, pass2); an accent row follows
    # the slot it belongs to.
    slots = []
    for slot, code, base, rule, scale, pass1, pass2 in _rows(lines, 7):
        if slot[0].isdigit():
            slots.append((slot, _quoted(code)[0], *_point(base), rule, int(scale),
                          _point(pass1), _point(pass2)))
    return small, axis, big, slots


SMALL_FONT, AXIS_DIGITS, BIG_FONT, HEADING_SLOTS = load()


def TextRenderer(p):
    """Draws p.TextString with its cell origin at (p.TextX, p.TextY), p.Unit pixels per unit, in
    the colour ColorMap[ColorIndex]; the caller has set the DRAW scale."""
    g = p.g
    for k, ch in enumerate(p.TextString):
        glyph = SMALL_FONT.get(ord(ch))
        if glyph is None:
            continue
        cell_x = p.TextX + 8 * p.Unit * k
        colour = p.ColorMap[p.ColorIndex]
        for n, (x, y, down, strokes) in enumerate(glyph):
            px, py = cell_x + x * p.Unit, p.TextY + y * p.Unit + down
            if strokes is None:  # the dot of the i
                g.PlotPoint(px, py, int(colour))
                continue
            g.PlotPoint(px, py)
            if n == 0:
                g.Draw("c=", colour)
            g.Draw(strokes)


def DrawAxisDigit(p, digit):
    dx, dy, strokes = AXIS_DIGITS[digit]
    p.g.PlotPoint(p.BigX + dx, p.BigY + dy)
    p.g.Draw("c8")
    p.g.Draw(strokes)


def BigLetterRenderer(p):
    g, i = p.g, int(p.I)
    if i == 1:
        p.ColorMap[1], p.ColorMap2[1] = 8.0, 8.0
    elif i == 2:
        p.ColorMap[2], p.ColorMap2[2] = 3.0, 11.0
    glyph = BIG_FONT.get(p.BigLetterCode)
    if glyph is None:
        return
    g.Draw("s=", p.Scale)
    dx, dy, strings = glyph["outline"]
    g.PlotPoint(p.BigX + dx, p.BigY + dy)
    g.Draw("c=", p.ColorMap2[i])
    for s in strings:
        g.Draw(s)
    if glyph["inner"]:
        dx, dy, strings = glyph["inner"]
        g.PlotPoint(p.BigX + dx, p.BigY + dy)
        for s in strings:
            g.Draw(s)
    dx, dy, seed = glyph["seed"]
    if seed is None:
        g.PlotPoint(p.BigX + dx, p.BigY + dy)
    else:
        g.PlotPoint(p.BigX + dx, p.BigY + dy, seed)
    g.Draw("p=,=", p.ColorMap[i], p.ColorMap2[i])
