/*
 * Keeps written bytes in memory up to a byte limit, then fails with a disk-full message.
 */
#include "support/FailingDevice.h"

#include <algorithm>

FailingDevice::FailingDevice(qint64 intLimit) : intLimitBytes(intLimit)
{
    open(QIODevice::WriteOnly);
}

qint64 FailingDevice::readData(char*, qint64)
{
    return -1;
}

qint64 FailingDevice::writeData(const char* data, qint64 maxSize)
{
    const qint64 intRoom = intLimitBytes - bytWritten.size();
    if (intRoom <= 0) {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
    // With a limit of 10 and 8 bytes held, a write of 5 takes 2 and returns 2.
    const qint64 intTake = std::min(intRoom, maxSize);
    bytWritten.append(data, intTake);
    return intTake;
}
