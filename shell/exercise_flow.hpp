// The screen states of a set of exercises, as the main flow runs them. Each runs its screen and
// returns the state that follows.
#pragma once

#include "shell/program.hpp"

namespace vortana::shell {

// The program's time in milliseconds: its clock, or its polls at 2000 a second.
long long ProgramMs(const Program& p);

// Starts the set asked for in p.desafios, unless one runs; `newSet` starts the next set (the
// next seed) in place of a finished one.
void BeginExercises(Program& p, bool newSet);

// Draws the screen of the set's phase: a task with its statement, hint or verdict, or the
// results. Leads to the wait that phase has.
ScreenState ShowExercise(Program& p);
// The pupil answers the open task: the panel with the rain, the yes/no arrows, or the count.
ScreenState AnswerExercise(Program& p);
// The rain on the panel's answer until ENTER, then the task again, nothing judged.
ScreenState RunExercise(Program& p);
// After a verdict that ends the task: ENTER goes on to the next task (or the results).
ScreenState AwaitNextTask(Program& p);
// On the results: ENTER starts the next set (ESC leads to the exit screen, whose ENTER comes
// back to these results).
ScreenState AwaitNewSet(Program& p);

}  // namespace vortana::shell
