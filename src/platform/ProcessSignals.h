#pragma once

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG ("File too large"),
// which the writers report in a stop box and clean up after, instead of raising SIGXFSZ, whose
// default action ends the application and leaves the hidden file of the write behind. Called once
// at start-up; harmless to call again.
void fncFailWritesPastFileSizeLimit();

// From now on SIGTERM, SIGHUP and SIGINT (a closed terminal, a logout, Ctrl+C) end the process
// only after fncCleanUp has run: the signal handler only wakes a thread of its own, which runs
// fncCleanUp (it may take locks and remove files, and need not return them: the process ends
// right after), then ends the process by the same signal, as its default action would have. A
// signal that the process ignores (started under nohup, say) stays ignored. Calls must alternate
// with fncEndSignalsAsBefore, one thread at a time; when the thread or its pipe cannot be made,
// the signals keep their default action.
void fncEndSignalsCleanUpFirst(void (*fncCleanUp)());

// The signals end the process as they did before fncEndSignalsCleanUpFirst.
void fncEndSignalsAsBefore();
