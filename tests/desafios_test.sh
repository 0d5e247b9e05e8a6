#!/usr/bin/env bash
# Sets of exercises played headless: a whole set right, each kind of mistake, ESC in every phase,
# the results screen's counts and marks, a set taken up again from its progress text, and the
# activity's own report unchanged without a set.
set -u
bin="$1"
here="$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/support/checks.sh"
play() { python3 "$here/desafios_play.py" "$bin" "$@"; }
# exercise SET KEYS FIELDS...: the exercise object's FIELDS (python expressions on `e`, the
# object, and `s`, the whole report) after KEYS, one a line.
exercise() {
  local set="$1" keys="$2"; shift 2
  "$bin" --headless --desafios "$set" --keys "$keys" --state | python3 -c '
import json, sys
s = json.loads(sys.stdin.read()); e = s.get("exercise")
for expr in sys.argv[1:]: print(eval(expr))' "$@"
}

SET="n=6 seed=42"
right=$(play "$SET" right right right right right right)
check "a set played right ends on the results, every task right at once" \
  [ "$(exercise "$SET" "$right" 's["state"]' 'e["phase"]' 'e["score"]')" = "ExerciseResults
result
{'first': 6, 'after_hint': 0, 'wrong': 0}" ]
mixed=$(play "$SET" right wrong,right right wrong,wrong right ends,right)
check "a mixed set counts each outcome" \
  [ "$(exercise "$SET" "$mixed" 'e["score"]')" = "{'first': 3, 'after_hint': 2, 'wrong': 1}" ]

# The results screen: a mark per task, green (C) right at once, yellow (D) after the hint, red
# (X) wrong, ten to a row from x 41 (the column of the texts above them), 36 pixels apart.
"$bin" --headless --desafios "$SET" --keys "$mixed" --dump "$tmp/results.pgm"
check "the results screen marks each task in its colour" python3 -c '
import sys
data = open(sys.argv[1], "rb").read()[len(b"P5\n640 350\n15\n"):]
at = lambda x, y: data[y * 640 + x]
colours = [at(41 + 36 * i + 3, 165 + 16) for i in range(6)]
assert colours == [2, 14, 2, 4, 2, 14], colours
assert at(41 + 36 * 6 + 3, 165 + 16) == 7  # no seventh mark
' "$tmp/results.pgm"

# Each kind of mistake on each kind of task: a hint first, then the right answer shown.
for kind in monte descubra escolha; do
  for how in swapped ends crossed a-right wrong; do
    # Exchanging A and B keeps the number of pairs: no mistake when a number is asked for; nor is
    # there an A to be right when any A and B with the number will do.
    [ "$kind" = escolha ] && { [ "$how" = swapped ] || [ "$how" = a-right ]; } && continue
    one="n=1 tipos=$kind seed=7"
    first=$(play "$one" "$how")
    keys=$(sed 's/ enter$//' <<<"$first")
    check "$kind, $how: a hint and the task stays open" \
      [ "$(exercise "$one" "$keys" 'e["phase"]' 'e["tries"]' 's["state"]')" = "hint
1
ExerciseAnswer" ]
    twice=$(play "$one" "$how,$how" | sed 's/ enter$//')
    check "$kind, $how twice: the right answer" \
      [ "$(exercise "$one" "$twice" 'e["phase"]' 'e["score"]["wrong"]' 's["state"]')" = "answer
1
ExerciseVerdict" ]
  done
done
for kind in pertence conte; do
  one="n=1 tipos=$kind seed=3"
  keys=$(play "$one" wrong | sed 's/ enter$//')
  check "$kind, wrong: a hint" [ "$(exercise "$one" "$keys" 'e["phase"]')" = hint ]
  keys=$(play "$one" wrong,right | sed 's/ enter$//')
  check "$kind, right after the hint" [ "$(exercise "$one" "$keys" 'e["phase"]' 'e["score"]["after_hint"]')" = "right
1" ]
done
check "the count follows up and down, and stops at 0" \
  [ "$(exercise "n=1 tipos=conte seed=3" "enter up up up down down down down" 'e["count"]')" = 0 ]

# ESC in every phase leads to the exit screen; ENTER there comes back to the same task and phase.
task="enter"
hint=$(play "n=2 tipos=monte seed=7" wrong | sed 's/ enter$//')
verdict=$(play "n=2 tipos=monte seed=7" right | sed 's/ enter$//')
answer=$(play "n=2 tipos=monte seed=7" wrong,wrong | sed 's/ enter$//')
results=$(play "n=2 tipos=monte seed=7" right right)
for phase in task hint verdict answer; do
  keys="${!phase}"
  check "esc in the phase $phase: the exit screen" \
    [ "$(exercise "n=2 tipos=monte seed=7" "$keys esc" 's["state"]')" = ExitPrompt ]
  check "enter on the exit screen: back to the same phase" \
    [ "$(exercise "n=2 tipos=monte seed=7" "$keys esc enter" 'e["number"], e["phase"]')" = \
      "$(exercise "n=2 tipos=monte seed=7" "$keys" 'e["number"], e["phase"]')" ]
done
check "esc on the results: the exit screen, then ESC ends the program" \
  [ "$(exercise "n=2 tipos=monte seed=7" "$results esc esc" 's["state"]')" = Finished ]
check "esc then enter on the results: back to the same results and their code" \
  [ "$(exercise "n=2 tipos=monte seed=7" "$results esc enter" 's["state"]' 'e["phase"]' 'e["score"]' 'e["result_code"]')" = \
    "$(exercise "n=2 tipos=monte seed=7" "$results" 's["state"]' 'e["phase"]' 'e["score"]' 'e["result_code"]')" ]
check "esc, enter, then enter on the results: the next set" \
  [ "$(exercise "n=2 tipos=monte seed=7" "$results esc enter enter" 'e["number"], e["phase"]')" = "(1, 'task')" ]
check "enter on the results: the next set, from the next seed" \
  [ "$(exercise "n=2 tipos=monte seed=7" "$results enter" 'e["number"], e["phase"], e["score"]["first"]')" = \
    "(1, 'task', 0)" ]
check "the next set's tasks are those of seed 8" \
  [ "$(exercise "n=2 tipos=monte seed=7" "$results enter" 'e["target"]')" = \
    "$(exercise "n=2 tipos=monte seed=8" "enter" 'e["target"]')" ]
check "esc during the rain is ignored" \
  [ "$(exercise "n=1 tipos=monte seed=7" "enter space esc" 's["state"]')" = ExerciseRun ]
check "a crossed answer is refused by the rain, then given a hint" \
  [ "$(exercise "n=1 tipos=monte seed=7" "enter right down down down down down space" 's["DefinitionFailed"]')" = 1 ]
check "the crossed answer's hint, checked after the rain" \
  [ "$(exercise "n=1 tipos=monte seed=7" "enter right down down down down down space enter enter" 'e["phase"]' 's["A2"]')" = "hint
0" ]

# Looking is free: SPACE shows the rain over the answer, the ENTER that ends it goes back to the
# task with nothing judged and the panel as it was; ENTER on the task checks the answer.
crossed="enter right down down down down down"
for look in "space idle:50 enter" "space enter" "space idle:50 enter space idle:50 enter"; do
  check "a look ($look) judges nothing" \
    [ "$(exercise "n=1 tipos=monte seed=7" "$crossed $look" 's["state"]' 'e["phase"]' 'e["tries"]' 's["A1"], s["A2"]')" = "ExerciseAnswer
task
0
(1, 0)" ]
done
check "enter on the task checks the answer, with no rain before it" \
  [ "$(exercise "n=1 tipos=monte seed=7" "$crossed enter" 's["state"]' 'e["phase"]' 'e["tries"]')" = "ExerciseAnswer
hint
1" ]
check "a look after the hint keeps the hint and its one try" \
  [ "$(exercise "n=1 tipos=monte seed=7" "$crossed enter space idle:50 enter" 'e["phase"]' 'e["tries"]')" = "hint
1" ]
rightkeys=$(play "n=1 tipos=escolha seed=7" right | sed 's/ space idle:500 enter enter idle:1 enter$//')
check "a right answer checked with enter alone, never looked at" \
  [ "$(exercise "n=1 tipos=escolha seed=7" "$rightkeys enter" 'e["phase"]' 'e["score"]["first"]')" = "right
1" ]

# A set taken up from its progress text starts at the next task, with the earlier records: here
# the first task done right at once, written as a progress text from what the report shows.
feito=$(exercise "n=3 seed=5" enter '{"build": "m", "find": "d", "member": "p", "count": "c", "choose": "e"}[e["kind"]] + "p1:1500:" + (
  "1" if e["kind"] == "member" and e["target"]["A1"] < e["point"][0] < e["target"]["A2"] and e["target"]["B1"] < e["point"][1] < e["target"]["B2"]
  else "0" if e["kind"] == "member" else str(max(0, e["target"]["A2"] - e["target"]["A1"] - 1) * max(0, e["target"]["B2"] - e["target"]["B1"] - 1)) if e["kind"] == "count"
  else "1.2.3.4")')
check "a set taken up from its progress starts at its next task with its score" \
  [ "$(exercise "n=3 seed=5 feito=$feito" enter 'e["number"]' 'e["score"]["first"]')" = "2
1" ]
check "the task taken up is the one the whole set has there" \
  [ "$(exercise "n=3 seed=5 feito=$feito" enter 'e["kind"], e.get("target")')" = \
    "$(exercise "n=3 seed=5" "$(play "n=3 seed=5" right | sed 's/ enter$//') enter" 'e["kind"], e.get("target")')" ]
check "a progress of a set done shows its results" \
  [ "$(exercise "n=1 seed=5 feito=$feito" enter 's["state"]' 'e["phase"]')" = "ExerciseResults
result" ]
check "a progress whose records do not fit the set is refused, naming feito" \
  usage_error "set part 'feito=" --headless --desafios "n=3 seed=6 feito=xp1:1:0" --keys enter

# A task left after a wrong first answer comes back with its try and its hint, whichever kind:
# the progress text of the report (which a window prints as it closes) takes it up again, and
# a right answer then counts after the hint, a wrong one shows the answer.
for kind in monte descubra pertence conte escolha; do
  one="n=2 tipos=$kind seed=3"
  left=$(play "$one" wrong | sed 's/ enter$//')
  progress=$(exercise "$one" "$left" 's["progress"]')
  check "$kind: the progress of a task left at its hint holds it ($progress)" \
    grep -q " aberta=[a-z]1:[0-9]*:" <<<"$progress"
  check "$kind: taken up again, the same task, its try, its hint and the screen" \
    [ "$(exercise "$progress" "enter" 's["state"]' 'e["number"]' 'e["phase"]' 'e["tries"]' 'e.get("target")' 'e.get("count")' '(s["A1"], s["A2"], s["B1"], s["B2"])')" = \
      "$(exercise "$one" "$left" 's["state"]' 'e["number"]' 'e["phase"]' 'e["tries"]' 'e.get("target")' 'e.get("count")' '(s["A1"], s["A2"], s["B1"], s["B2"])')" ]
  "$bin" --headless --desafios "$progress" --keys enter --dump "$tmp/resumed.pgm"
  "$bin" --headless --desafios "$one" --keys "$left" --dump "$tmp/left.pgm"
  # The plane and the statement box with its hint as they were (the panel's chosen field starts
  # at A1 again).
  check "$kind: the screen taken up is the screen left" python3 -c '
import sys
a, b = (open(f, "rb").read()[15:15 + 640 * 318] for f in sys.argv[1:])
assert a == b, [i // 640 for i in range(len(a)) if a[i] != b[i]][:5]' "$tmp/resumed.pgm" "$tmp/left.pgm"
  again=$(play "$progress" right | sed 's/^enter //')
  check "$kind: a right answer after taking it up counts after the hint" \
    [ "$(exercise "$progress" "enter $again" 'e["score"]')" = "{'first': 0, 'after_hint': 1, 'wrong': 0}" ]
done
check "a progress whose task in progress does not fit is refused, naming aberta" \
  usage_error "set part 'aberta=" --headless --desafios "n=3 seed=6 feito= aberta=x1:1:0" --keys enter

# A key script may carry its set (as a window's recording does): it plays as --desafios does,
# and --desafios, when given, is the set played.
scripts_set=$("$bin" --headless --keys "seed:3 desafios:n=2/tipos=monte,conte $right" --state)
check "a script's desafios:PARTS plays that set" \
  [ "$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["exercise"])' "$scripts_set")" = \
    "$(exercise "n=2 tipos=monte,conte" "seed:3 $right" e)" ]
check "--desafios comes before the script's set" \
  [ "$(exercise "n=1 tipos=pertence seed=4" "desafios:n=3 enter" 'e["total"], e["kind"]')" = "(1, 'member')" ]
check "a script's set that cannot be read is a usage error at its token" \
  usage_error "--keys:1:1: bad key script token 'desafios:tipos=contar': set part 'tipos=contar'" \
  --headless --keys "desafios:tipos=contar enter"

# The README's pictures of the exercises are the program's screens as it draws them now.
for kind in monte descubra pertence conte escolha; do
  "$bin" --headless --desafios "n=1 tipos=$kind seed=42" --keys enter --png "$tmp/$kind.png"
  check "the README's picture of $kind is the screen" cmp -s "$tmp/$kind.png" "$here/../docs/desafios-$kind.png"
done
"$bin" --headless --desafios "n=1 tipos=monte seed=42" --keys "$(play "n=1 tipos=monte seed=42" ends | sed 's/ enter$//')" \
  --png "$tmp/dica.png"
check "the README's picture of a hint is the screen" cmp -s "$tmp/dica.png" "$here/../docs/desafios-dica.png"
# A hint of each other kind, after the mistake each picture shows.
for kind_how in descubra:swapped pertence:wrong conte:ends escolha:wrong; do
  kind=${kind_how%:*} how=${kind_how#*:}
  "$bin" --headless --desafios "n=1 tipos=$kind seed=42" --keys "$(play "n=1 tipos=$kind seed=42" "$how" | sed 's/ enter$//')" \
    --png "$tmp/dica-$kind.png"
  check "the README's picture of a hint of $kind is the screen" \
    cmp -s "$tmp/dica-$kind.png" "$here/../docs/desafios-dica-$kind.png"
done
"$bin" --headless --desafios "$SET" --keys "$mixed" --png "$tmp/resultado.png"
check "the README's picture of the results is the screen" cmp -s "$tmp/resultado.png" "$here/../docs/desafios-resultado.png"

# Without a set, the report is the activity's own.
check "no exercise object without --desafios" python3 -c '
import json, subprocess, sys
s = json.loads(subprocess.run([sys.argv[1], "--headless", "--keys", "enter space enter", "--state"],
                              capture_output=True, text=True).stdout)
assert "exercise" not in s and list(s)[-1] == "tones", list(s)
' "$bin"
check "the title comes first in a set too" [ "$(exercise "n=2" "" 's["state"]')" = Title ]
check "a bad set is a usage error naming the part" usage_error "set part 'tipos=contar'" --headless --desafios "tipos=contar"
check "--desafios without a set takes the next option as an option" \
  bash -c '"$1" --headless --desafios --keys enter --state | grep -q "\"total\": 6"' _ "$bin"
check "a set's tasks follow --seed when it names no seed" bash -c '
  a=$("$1" --headless --desafios n=2 --seed 9 --keys enter --state); b=$("$1" --headless --desafios "n=2 seed=9" --keys enter --state)
  [ "${a#*exercise}" = "${b#*exercise}" ]' _ "$bin"

# A shaped set: the written task first, the drawn ones within the range; without hints a wrong
# answer is wrong at once, and the wrong tasks come back once at the end, then the results.
SHAPED="n=3 tipos=conte seed=8 faixa=0-6 tarefas=monte.2.7.3.9 dicas=nao repetir=sim"
check "a shaped set begins with its written task" \
  [ "$(exercise "$SHAPED" enter 'e["kind"], e["target"], e["total"]')" = "('build', {'A1': 2, 'A2': 7, 'B1': 3, 'B2': 9}, 3)" ]
once=$(play "$SHAPED" wrong | sed 's/ enter$//')
check "without hints one wrong answer shows the right one" [ "$(exercise "$SHAPED" "$once" 'e["phase"], e["tries"]')" = "('answer', 1)" ]
shaped=$(play "$SHAPED" wrong right wrong right right)
check "the wrong tasks are asked again at the end, each once" \
  [ "$(exercise "$SHAPED" "$shaped" 'e["phase"], e["total"], e["score"]')" = "('result', 5, {'first': 3, 'after_hint': 0, 'wrong': 2})" ]
check "the drawn tasks keep within the range" python3 -c '
import json, subprocess, sys
for seed in range(30):
    s = json.loads(subprocess.run([sys.argv[1], "--headless", "--desafios", f"n=2 tipos=conte seed={seed} faixa=0-6", "--keys", "enter", "--state"],
                                  capture_output=True, text=True, check=True).stdout)
    assert all(0 <= v <= 6 for v in s["exercise"]["target"].values()), s["exercise"]
' "$bin"
check "a shaped set is refused on the command line as on the teacher's page" \
  usage_error "set part 'tarefas=monte.7.2.3.9'" --headless --desafios "tarefas=monte.7.2.3.9"

summary desafios_test
