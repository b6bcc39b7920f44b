#pragma once

// From now on SIGTERM, SIGHUP and SIGINT (a closed terminal, a logout, Ctrl+C) end the process
// only after fncCleanUp has run: the signal handler only wakes a thread of its own, which runs
// fncCleanUp (it may take locks and remove files, and need not return them: the process ends
// right after), then ends the process by the same signal, as its default action would have. A
// signal that the process ignores (started under nohup, say) stays ignored. Calls must alternate
// with fncEndSignalsAsBefore, one thread at a time; when the thread or its pipe cannot be made,
// the signals keep their default action.
//
// Once the first of them is taken, the signals taken over have their default action again, for
// good: a second one ends the process at once, by that signal, even while fncCleanUp never
// returns (a removal on a network mount whose server went away). Both functions do nothing then.
void fncEndSignalsCleanUpFirst(void (*fncCleanUp)());

// The signals end the process as they did before fncEndSignalsCleanUpFirst.
void fncEndSignalsAsBefore();
