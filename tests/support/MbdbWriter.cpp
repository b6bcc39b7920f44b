/*
 * Serialises test records into manifest bytes, with numbers big-endian and each string led by its
 * 16-bit length. Add appends what RecordBytes builds, so records follow the header in the order of
 * the calls.
 */
#include "support/MbdbWriter.h"

#include <QtEndian>

namespace {

template <typename T>
void AppendNumber(QByteArray& bytOut, T intValue)
{
    char buffer[sizeof(T)];
    qToBigEndian<T>(intValue, buffer);
    bytOut.append(buffer, sizeof(T));
}

// The text "abc" becomes 00 03 61 62 63, an empty one 00 00, and an absent one FF FF with nothing
// after it. Text must stay shorter than 65535 bytes to keep its length distinct from the absent
// mark.
void AppendString(QByteArray& bytOut, const std::optional<QByteArray>& bytText)
{
    if (!bytText) {
        AppendNumber<quint16>(bytOut, 0xFFFF);
        return;
    }
    AppendNumber<quint16>(bytOut, static_cast<quint16>(bytText->size()));
    bytOut.append(*bytText);
}

}  // namespace

MbdbRecord MbdbRecord::File(const QByteArray& domain, const QByteArray& path)
{
    MbdbRecord record;
    record.domain = domain;
    record.path = path;
    return record;
}

QByteArray MbdbWriter::RecordBytes(const MbdbRecord& record)
{
    QByteArray bytOut;
    // Fields carry no tags, so their order and widths alone define the format.
    AppendString(bytOut, record.domain);
    AppendString(bytOut, record.path);
    AppendString(bytOut, record.target);
    AppendString(bytOut, record.digest);
    AppendString(bytOut, record.encryptionKey);
    AppendNumber<quint16>(bytOut, record.mode);
    AppendNumber<quint64>(bytOut, record.inode);
    AppendNumber<quint32>(bytOut, record.userId);
    AppendNumber<quint32>(bytOut, record.groupId);
    AppendNumber<quint32>(bytOut, record.timeModified);
    AppendNumber<quint32>(bytOut, record.timeAccessed);
    AppendNumber<quint32>(bytOut, record.timeCreated);
    AppendNumber<quint64>(bytOut, record.size);
    AppendNumber<quint8>(bytOut, record.protectionClass);
    // The count takes one byte, so a record can hold at most 255 properties.
    AppendNumber<quint8>(bytOut, static_cast<quint8>(record.properties.size()));
    for (const auto& [name, value] : record.properties) {
        AppendString(bytOut, name);
        AppendString(bytOut, value);
    }
    return bytOut;
}

MbdbWriter& MbdbWriter::Add(const MbdbRecord& record)
{
    bytData.append(RecordBytes(record));
    return *this;
}
