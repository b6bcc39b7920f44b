#pragma once

// From now on SIGTERM, SIGHUP and SIGINT (a closed terminal, a logout, Ctrl+C) end the process
// only after fncCleanUp has run: the signal handler only wakes a thread of its own, which runs
// fncCleanUp (it may take locks and remove files, and need not return them: the process ends
// right after), then ends the process by the same signal, as its default action would have. A
// signal that the process ignores (started under nohup, say) stays ignored. Calls must alternate
// with fncEndSignalsAsBefore, one thread at a time; when the thread or its pipe cannot be made,
// the signals keep their default action.
//
// Once the first of them is taken, a further one (a double Ctrl+C; the SIGTERM and SIGHUP that a
// logout or a shutdown sends together) is the same request, and fncCleanUp runs to its end. Only
// when fncCleanUp has not moved on for 1 s, counted from the first signal or from the last time
// it called fncEndSignalsCleanUpMovesOn (it waits on a file system that does not answer: a
// removal on a network mount whose server went away), does a further signal end the process at
// once, by that signal. A signal taken while this call takes the signals over is taken as any later
// one: the signals not yet taken over still are. Both functions do nothing once a signal was taken.
void fncEndSignalsCleanUpFirst(void (*fncCleanUp)());

// The signals end the process as they did before fncEndSignalsCleanUpFirst.
void fncEndSignalsAsBefore();

// Said by fncCleanUp each time it is done with one thing it removes, whether the file system
// removed it or refused: an answer shows that the clean-up moves on, so a further signal within
// 1 s waits for it. Safe from any thread; does nothing before a signal was taken.
void fncEndSignalsCleanUpMovesOn();

// Sets a function that fncEndSignalsCleanUpFirst runs right after it took over each signal,
// with that signal, and gives the one before (none until set). Only tests set one, so that a
// signal comes while the others are still being taken over.
using EndSignalsHook = void (*)(int intSignal);
EndSignalsHook fncEndSignalsSetTakenOverHook(EndSignalsHook fncHook);
