/*
 * Puts a prefix chosen by the code before the message, so Damaged with "x" gives "Damaged: x".
 */
#include "platform/Status.h"

QString Status::ToString() const
{
    switch (intCode) {
        case Code::Ok:
            return QStringLiteral("OK");
        case Code::NotFound:
            return QStringLiteral("Not found: ") + strMessage;
        case Code::Damaged:
            return QStringLiteral("Damaged: ") + strMessage;
        case Code::Unsupported:
            return QStringLiteral("Unsupported: ") + strMessage;
        case Code::IoError:
            return QStringLiteral("I/O error: ") + strMessage;
        case Code::Cancelled:
            return QStringLiteral("Cancelled: ") + strMessage;
    }
    // Every enumerator returns above; this covers a value outside the enum.
    return strMessage;
}
