/*
 * Sets environment defaults without overwriting, then makes tzset apply TZ.
 */
#include "support/TestEnvironment.h"

#include <cstdlib>
#include <ctime>

void PinTestEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "UTC", 0);
    setenv("LC_ALL", "C.UTF-8", 0);
    tzset();
}
