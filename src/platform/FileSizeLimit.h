#pragma once

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG ("File too large"),
// which the writers report in a stop box and clean up after, instead of raising SIGXFSZ, whose
// default action ends the application and leaves the hidden file of the write behind. Called once
// at start-up; harmless to call again.
void fncFailWritesPastFileSizeLimit();
