#!/usr/bin/env python3
"""web/wait_scope.py on a small program in the text wasm-dis prints: the functions that can be on
the stack at a wait are those that call a waiting function directly, or through the table with
the type of a waiting function of the table, and their callers; a call through another type, or
a function of the table that does not wait, adds none; the link's own marks in a name become the
list's wildcard, and so do the brackets and commas of a name the link would cut apart; a program
without the waiting import or without names is refused."""
import subprocess
import sys
import tempfile
from pathlib import Path

TOOL = Path(__file__).resolve().parent.parent / "web" / "wait_scope.py"

PROGRAM = r"""(module
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_i32 (func (param i32 i32) (result i32)))
 (type $none_=>_none (func))
 (import "a" "a" (func $vt_wait_key))
 (import "a" "b" (func $vt_tone (param f64)))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $Page::BeginPoll\28bool\29 $Less\28int\2c\20int\29 $Page::Tone\28\29)
 (export "main" (func $main))
 (func $Page::BeginPoll\28bool\29 (param $0 i32)
  (call $vt_wait_key)
 )
 (func $Page::Tone\28\29 (param $0 i32)
  (call $vt_tone
   (f64.const 440)
  )
 )
 (func $Less\28int\2c\20int\29 (param $0 i32) (param $1 i32) (result i32)
  (i32.lt_s
   (local.get $0)
   (local.get $1)
  )
 )
 (func $Graphics::PollKey\28\29 (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $Sort\28\29 (result i32)
  (call_indirect (type $i32_i32_=>_i32)
   (i32.const 1)
   (i32.const 2)
   (i32.const 2)
  )
 )
 (func $TitleScreen\28\29.1 (param $0 i32)
  (call $Graphics::PollKey\28\29
   (local.get $0)
  )
 )
 (func $DrawPanel\28\29 (param $0 i32)
  (call $Page::Tone\28\29
   (local.get $0)
  )
  (drop
   (call $Sort\28\29)
  )
 )
 (func $main (param $0 i32) (param $1 i32) (result i32)
  (call $DrawPanel\28\29
   (i32.const 0)
  )
  (call $TitleScreen\28\29.1
   (i32.const 0)
  )
  (i32.const 0)
 )
)
"""


def run(program, *imports):
    with tempfile.TemporaryDirectory() as scratch:
        source, out = Path(scratch) / "program.wat", Path(scratch) / "scope.txt"
        source.write_text(program, encoding="utf-8")
        done = subprocess.run([sys.executable, str(TOOL), str(source), str(out), "--imports", *imports],
                              capture_output=True, text=True)
        return done.returncode, out.read_text(encoding="utf-8").splitlines() if out.exists() else None, done.stderr


def main():
    failures = []
    code, scope, err = run(PROGRAM, "vt_wait_key")
    want = ["Graphics::PollKey()", "Page::BeginPoll(bool)", "TitleScreen()*1", "main"]
    if code != 0 or scope != want:
        failures.append(f"the scope of the program is {scope} ({err.strip()}), not {want}")
    # The link cuts its list at commas and joins the pieces again while a bracket of any kind is
    # open ('<' counts as one): "operator<(Key, Key)" would come apart, "Less(int, int)" does not.
    for name, want in [(r"operator<\28Key\2c\20Key\29", "operator**Key* Key**1"),
                       (r"Less\28int\2c\20int\29", "Less(int, int)*1")]:
        code, scope, err = run(PROGRAM.replace(r"$TitleScreen\28\29", "$" + name), "vt_wait_key")
        if code != 0 or want not in (scope or []):
            failures.append(f"{name} is listed as {scope} ({err.strip()}), not as {want}")
    cases = [
        ("an import the program lacks", PROGRAM, ["vt_wait_key", "vt_sleep"], "no import vt_sleep"),
        ("a program without names", PROGRAM.replace("$main", "$0"), ["vt_wait_key"], "main cannot wait"),
    ]
    for what, program, imports, message in cases:
        code, scope, err = run(program, *imports)
        if code == 0 or message not in err or scope is not None:
            failures.append(f"{what}: exit {code}, {err.strip()!r}, wrote {scope}")
    for failure in failures:
        print("FAIL " + failure)
    if failures:
        return 1
    print("wait_scope_test: direct and typed indirect callers of a wait, and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
