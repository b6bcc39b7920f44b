/*
 * Sets SIGXFSZ to ignored for the whole process, on all threads.
 */
#include "platform/ProcessSignals.h"

#include <csignal>

void fncFailWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
