#pragma once

// Pins what tests depend on before Qt starts: the offscreen platform, UTC and the C locale with
// UTF-8 file names. A variable already set by the caller is kept.
void PinTestEnvironment();
