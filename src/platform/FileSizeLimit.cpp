/*
 * Ignores SIGXFSZ process-wide; programs started later through exec inherit that.
 */
#include "platform/FileSizeLimit.h"

#include <csignal>

void fncFailWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
