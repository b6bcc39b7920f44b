/*
 * Swaps the TZ variable and restores it, calling tzset after each change so that the C library's
 * local times follow it.
 */
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* pZone) : blnHadPrevious(std::getenv("TZ") != nullptr)
{
    if (blnHadPrevious) {
        // Copied, because a later setenv may invalidate the pointer getenv gave.
        bytPrevious = std::getenv("TZ");
    }
    setenv("TZ", pZone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (blnHadPrevious) {
        setenv("TZ", bytPrevious.constData(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}
