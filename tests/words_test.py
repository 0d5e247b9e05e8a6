#!/usr/bin/env python3
"""The program's words live in words/: no source outside it holds a text with an accented letter
or another sign outside ASCII (the character coding's own table, which names the accented
capitals, aside). A text written elsewhere would be missed by whoever gives the program a second
language."""
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
# Where the program's code lives, and the one file that must name accented letters.
FOLDERS = ["activity", "app", "desafios", "gfx", "hearing", "lettering", "paper", "report", "shell", "text",
           "titlecurve", "turma", "packaging"]
CODING = "lettering/character_coding.hpp"

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def code_of(text):
    """`text` without its comments (a comment's marks inside a string are kept as they are)."""
    out, i = [], 0
    while i < len(text):
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
        elif text[i] == '"':
            m = LITERAL.match(text, i)
            end = m.end() if m else i + 1
            out.append(text[i:end])
            i = end
        elif text[i] == "'":
            # A character, or a digit separator (1'000): to the next quote on the line.
            m = re.compile(r"'(?:[^'\\\n]|\\.)*'").match(text, i)
            end = m.end() if m else i + 1
            out.append(text[i:end])
            i = end
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def strays(path, text):
    """The lines of `path` whose string literals hold a character outside ASCII."""
    found = []
    for number, line in enumerate(code_of(text).split("\n"), 1):
        for literal in LITERAL.findall(line):
            if any(ord(c) > 127 for c in literal):
                found.append(f"{path}:{number}: {literal}")
    return found


def main():
    # The scanner itself, on a small sample: a text is found, a comment and a character are not.
    sample = '// "não"\nauto a = "ok"; /* "ação" */ auto b = \'"\';\nauto c = "sem \\"aspas\\" não";\n'
    assert strays("sample", sample) == ['sample:3: "sem \\"aspas\\" não"'], strays("sample", sample)
    found = []
    for folder in FOLDERS:
        for path in sorted((SOURCE / folder).rglob("*")):
            rel = path.relative_to(SOURCE).as_posix()
            if path.suffix in (".cpp", ".hpp") and rel != CODING:
                found += strays(rel, path.read_text(encoding="utf-8"))
    if found:
        print("texts outside words/ (put them in the catalogue):\n" + "\n".join(found), file=sys.stderr)
        sys.exit(1)
    print("words ok")


if __name__ == "__main__":
    main()
