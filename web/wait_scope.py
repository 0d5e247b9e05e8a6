#!/usr/bin/env python3
"""The functions of the page's program that can be on the stack when it waits: the list that
limits asyncify's instrumentation to them (-sASYNCIFY_ONLY=@FILE).

Asyncify must instrument every function that can be active while one of the waiting imports
unwinds the program. Left to itself, it takes every indirect call for one that may wait, and so
instruments a third of the program (the allocator, the string code, the drawing) that never waits.
This tool reads the program as linked without asyncify (its function names kept), follows the
calls back from the waiting imports, and resolves an indirect call by its type: it can reach only
the functions of the table with exactly that type (WebAssembly traps on any other), so a virtual
call of the platform's BeginPoll reaches the waiting BeginPoll, and a call of a comparison
function does not. What comes out is the set of functions that call a waiting function directly
or through the table, and their callers in turn, up to main: a sound superset of the stacks that
can unwind, computed from the very build it instruments, so that no list kept by hand can go
stale.

The instrumented program must be the same as the one read, function for function (the same
objects, optimised alike); "wait_scope.py check-link LINK-COMMAND..." runs its link and fails it
when the link finds a function of the list missing, the sign that the two went apart.

Usage: wait_scope.py PROGRAM.wasm OUT.txt --imports vt_wait_key vt_wait_frame vt_sleep
       wait_scope.py check-link LINK-COMMAND...
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

NAME = r"\$([^\s()]+)"
FUNC = re.compile(r"^ \(func " + NAME + r"(.*)$")
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func ' + NAME + r"(.*)$")
TYPE = re.compile(r"^ \(type " + NAME + r" \(func(.*)\)\)$")
ELEM = re.compile(r"^ \(elem ")
CALL = re.compile(r"\((?:return_)?call " + NAME)
CALL_INDIRECT = re.compile(r"\((?:return_)?call_indirect (?:\$\S+ )?\(type " + NAME + r"\)")
PARAM = re.compile(r"\(param((?: \$\S+)?(?: [if](?:32|64))+)\)")
RESULT = re.compile(r"\(result((?: [if](?:32|64))+)\)")


def fail(message):
    sys.exit(f"wait_scope: {message}")


def signature(header):
    """The (params, results) of a function or type header such as '(param $0 i32) (result i32)'."""
    params = []
    for group in PARAM.findall(header):
        params += [t for t in group.split() if not t.startswith("$")]
    results = []
    for group in RESULT.findall(header):
        results += group.split()
    return tuple(params), tuple(results)


def unescaped(name):
    """A name of the text format as the name section holds it: \\XX is the byte XX."""
    return re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)


def read_program(text):
    """The program's functions: each one's signature and calls, the signatures of its types, and
    the functions of its table."""
    types, sigs, calls, indirect, table = {}, {}, {}, {}, set()
    current = None
    for line in text.splitlines():
        if line.startswith(" (") and not line.startswith(" (func "):
            current = None
            if (m := TYPE.match(line)):
                types[m.group(1)] = signature(m.group(2))
            elif (m := IMPORT.match(line)):
                sigs[m.group(1)] = signature(m.group(2))
                calls[m.group(1)], indirect[m.group(1)] = set(), set()
            elif ELEM.match(line):
                table.update(re.findall(NAME, line))
            continue
        if (m := FUNC.match(line)):
            current = m.group(1)
            sigs[current] = signature(m.group(2).split("\n")[0])
            calls[current], indirect[current] = set(), set()
            continue
        if current is not None:
            calls[current].update(CALL.findall(line))
            indirect[current].update(CALL_INDIRECT.findall(line))
    for name in table:
        if name not in sigs:
            fail(f"the table holds {name}, which is no function")
    for name, used in indirect.items():
        for t in used:
            if t not in types:
                fail(f"{name} calls through the type {t}, which is not declared")
    return types, sigs, calls, indirect, table


def waiting_functions(program, imports):
    types, sigs, calls, indirect, table = program
    waits = set(imports)
    changed = True
    while changed:
        changed = False
        waiting_types = {sigs[f] for f in table if f in waits}
        for name in calls:
            if name in waits:
                continue
            if calls[name] & waits or any(types[t] in waiting_types for t in indirect[name]):
                waits.add(name)
                changed = True
    return sorted(unescaped(f) for f in waits - set(imports))


def read_whole(name):
    """Whether the link reads `name` as one name of its list: it cuts the list at every ',' and
    joins the pieces again while a bracket of any kind ('(<[{' against ')>]}', counted alike) is
    open. A demangled name such as 'operator<(Key, Key)' or 'decltype(static_cast<T (*&>(fp)())'
    does not come out whole."""
    pieces = name.split(",")
    depth = 0
    for i, piece in enumerate(pieces):
        depth += sum(map(piece.count, "(<[{")) - sum(map(piece.count, ")>]}"))
        if depth == 0 and i < len(pieces) - 1:
            return False
    return depth == 0


def listed(name):
    """A name as the link's list takes it: the link reads '.' as a blank, '#' as '&' and '?' as ',',
    so those become the list's wildcard '*' (which matches them, and may match a little more: one
    more function instrumented, never one less); so do the brackets and commas of a name the link
    would not read whole."""
    name = re.sub(r"[.#?]", "*", name)
    return name if read_whole(name) else re.sub(r"[()<>\[\]{},]", "*", name)


# What the link says of a name of the list that its program lacks.
MISSING = "onlylist contained a non-existing function name"


def check_link(command):
    """Runs the link `command`, passing on what it prints; fails when it printed MISSING."""
    done = subprocess.run(command, capture_output=True, text=True)
    sys.stdout.write(done.stdout)
    sys.stderr.write(done.stderr)
    if done.returncode != 0:
        return done.returncode
    if MISSING in done.stdout + done.stderr:
        print("wait_scope: the instrumented program is not the one the list was read from (see above)",
              file=sys.stderr)
        return 1
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "check-link":
        sys.exit(check_link(sys.argv[2:]))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wasm", type=Path, help="the program linked without asyncify, with its function names "
                        "(or its text, as wasm-dis prints it, in a .wat file)")
    parser.add_argument("out", type=Path)
    parser.add_argument("--imports", nargs="+", required=True, help="the imports that unwind the program")
    parser.add_argument("--wasm-dis", default="wasm-dis")
    args = parser.parse_args()
    if args.wasm.suffix == ".wat":  # the program as wasm-dis prints it
        text = args.wasm.read_text(encoding="utf-8")
    else:
        text = subprocess.run([args.wasm_dis, str(args.wasm)], capture_output=True, text=True, check=True).stdout
    program = read_program(text)
    missing = [name for name in args.imports if name not in program[2]]
    if missing:
        fail(f"{args.wasm}: no import {', '.join(missing)} (renamed, or no longer called?)")
    scope = waiting_functions(program, args.imports)
    if "main" not in scope:
        fail(f"{args.wasm}: main cannot wait: no function names (link it with --profiling-funcs), or the imports "
             "are not the program's")
    args.out.write_text("".join(listed(name) + "\n" for name in scope), encoding="utf-8")


if __name__ == "__main__":
    main()
