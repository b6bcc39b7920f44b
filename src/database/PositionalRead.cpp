/*
 * Repeats pread, which may give fewer bytes than asked, until the request is filled or the file
 * ends.
 */
#include "database/PositionalRead.h"

#include <unistd.h>

#include <cerrno>

qint64 fncReadAt(int intDescriptor, char* pBuffer, qint64 intBytes, qint64 intOffset)
{
    qint64 intDone = 0;
    while (intDone < intBytes) {
        // With 100 of 300 bytes read from offset 50, this asks for 200 at 150.
        const ssize_t intRead =
            ::pread(intDescriptor, pBuffer + intDone, static_cast<size_t>(intBytes - intDone),
                    static_cast<off_t>(intOffset + intDone));
        if (intRead < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Bytes read by earlier rounds stay in pBuffer, uncounted.
            return -1;
        }
        if (intRead == 0) {
            break;
        }
        intDone += intRead;
    }
    return intDone;
}
