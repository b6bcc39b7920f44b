/*
 * Serves reads from a window of the stream, bytBuffer, whose place is given by intBufferStart and
 * intBufferPos. For bytes in memory the window is the whole stream; for a file, Ensure refills it
 * as reads need more, and ReadInto bypasses it for large amounts. Failures go through Fail, and
 * the status it sets stops later reads until Open or Close resets it.
 */
#include "platform/ByteReader.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

#include "platform/FileItem.h"

namespace {

// The usual size of a refill, and the least amount that ReadInto fetches without the buffer.
constexpr qint64 kChunk = qint64{64} * 1024;

}  // namespace

ByteReader::ByteReader() = default;

// intLength is taken from bytBuffer, not from the moved parameter; this relies on bytBuffer being
// declared before it.
ByteReader::ByteReader(QByteArray bytes) : bytBuffer(std::move(bytes)), intLength(bytBuffer.size())
{}

// Defined here because unique_ptr needs the complete QFile to delete it, and the header only
// declares that class.
ByteReader::~ByteReader() = default;

Status ByteReader::Open(const FileItem& file)
{
    Close();
    std::unique_ptr<QFile> objNew = file.OpenForReading(&objStatus);
    if (objNew == nullptr) {
        return objStatus;
    }
    strFileName = file.NativePath();
    // The length is fixed at opening: bytes appended later are not seen, and a file that shrinks
    // makes a read fail.
    intLength = objNew->size();
    objFile = std::move(objNew);
    return objStatus;
}

void ByteReader::Close()
{
    // The byte order is not reset, so it carries over to the next file opened.
    objFile.reset();
    strFileName.clear();
    bytBuffer.clear();
    intBufferStart = 0;
    intBufferPos = 0;
    intLength = 0;
    objStatus = Status::OK();
}

bool ByteReader::Fail(const Status& status)
{
    // Keeps the first failure, the cause of what follows. The result is false so that callers can
    // return it directly.
    if (objStatus.ok()) {
        objStatus = status;
    }
    return false;
}

bool ByteReader::Ensure(qint64 intCount)
{
    if (!objStatus.ok()) {
        return false;
    }
    // Subtracting from the length avoids the overflow that Position() + intCount could have with a
    // huge count.
    if (intCount < 0 || intCount > intLength - Position()) {
        return Fail(
            Status::Damaged(QStringLiteral("Unexpected end of data at byte %1 (%2 more wanted)")
                                .arg(Position())
                                .arg(intCount)));
    }
    const qint64 intAvailable = bytBuffer.size() - intBufferPos;
    if (intAvailable >= intCount) {
        return true;
    }
    // Only a file stream gets here: keep the unread rest, then read the next chunk behind it.
    if (!objFile) {
        return Fail(
            Status::Damaged(QStringLiteral("Unexpected end of data at byte %1").arg(Position())));
    }
    const qint64 intFileOffset = intBufferStart + bytBuffer.size();
    // With 10 bytes unread and 100 wanted, 65526 more are read to make a full chunk, or fewer if
    // the file ends sooner.
    const qint64 intMore =
        std::min(std::max(intCount, kChunk) - intAvailable, intLength - intFileOffset);
    QByteArray bytNext(intAvailable + intMore, Qt::Uninitialized);
    std::memcpy(bytNext.data(), bytBuffer.constData() + intBufferPos,
                static_cast<size_t>(intAvailable));
    // Moves the window's start to the read position, so Position() stays the same even if the read
    // below fails.
    intBufferStart += intBufferPos;
    intBufferPos = 0;
    bytBuffer.clear();
    if (objFile->pos() != intFileOffset && !objFile->seek(intFileOffset)) {
        return Fail(Status::IoError(strFileName + QStringLiteral(": ") + objFile->errorString()));
    }
    const qint64 intRead = objFile->read(bytNext.data() + intAvailable, intMore);
    if (intRead < 0) {
        return Fail(Status::IoError(strFileName + QStringLiteral(": ") + objFile->errorString()));
    }
    bytNext.resize(intAvailable + intRead);
    bytBuffer = std::move(bytNext);
    if (bytBuffer.size() < intCount) {
        // The file shrank while it was read.
        return Fail(Status::IoError(strFileName + QStringLiteral(" ended early")));
    }
    return true;
}

bool ByteReader::Seek(qint64 intOffset)
{
    if (!objStatus.ok()) {
        return false;
    }
    if (intOffset < 0 || intOffset > intLength) {
        return Fail(Status::Damaged(QStringLiteral("Offset %1 lies outside the data (%2 bytes)")
                                        .arg(intOffset)
                                        .arg(intLength)));
    }
    // The end of the window counts as inside, so its offset needs no new window; bytes in memory
    // always take this path.
    if (intOffset >= intBufferStart && intOffset <= intBufferStart + bytBuffer.size()) {
        intBufferPos = intOffset - intBufferStart;
        return true;
    }
    // Outside the buffered window (file streams only): start a new window there.
    bytBuffer.clear();
    // The file itself is not moved yet; the next read compares its position and seeks.
    intBufferStart = intOffset;
    intBufferPos = 0;
    return true;
}

template <typename T>
bool ByteReader::ReadInteger(T& intValue)
{
    if (!Ensure(static_cast<qint64>(sizeof(T)))) {
        return false;
    }
    // Taken only after Ensure, which may have replaced the buffer.
    const uchar* pData = reinterpret_cast<const uchar*>(bytBuffer.constData()) + intBufferPos;
    intValue = blnLittleEndian ? qFromLittleEndian<T>(pData) : qFromBigEndian<T>(pData);
    intBufferPos += static_cast<qint64>(sizeof(T));
    return true;
}

bool ByteReader::ReadUInt8(quint8& intValue)
{
    return ReadInteger(intValue);
}

bool ByteReader::ReadUInt16(quint16& intValue)
{
    return ReadInteger(intValue);
}

bool ByteReader::ReadUInt32(quint32& intValue)
{
    return ReadInteger(intValue);
}

bool ByteReader::ReadUInt64(quint64& intValue)
{
    return ReadInteger(intValue);
}

bool ByteReader::Read(qint64 intCount, QByteArray& bytes)
{
    if (!Ensure(intCount)) {
        return false;
    }
    bytes = bytBuffer.mid(intBufferPos, intCount);
    intBufferPos += intCount;
    return true;
}

bool ByteReader::Skip(qint64 intCount)
{
    if (!objStatus.ok()) {
        return false;
    }
    if (intCount < 0 || intCount > intLength - Position()) {
        // Ensure refuses this count and records the error, so the position does not move.
        return Ensure(intCount);
    }
    return Seek(Position() + intCount);
}

qint64 ByteReader::ReadInto(char* dst, qint64 intCount)
{
    if (!objStatus.ok()) {
        return -1;
    }
    qint64 intDone = 0;
    // Cutting the request to what is left makes a read at the end return 0 instead of failing.
    intCount = std::min(intCount, intLength - Position());
    while (intDone < intCount) {
        qint64 intAvailable = bytBuffer.size() - intBufferPos;
        if (intAvailable == 0) {
            if (objFile && intCount - intDone >= kChunk) {
                // Large reads go straight from the file into the caller's memory.
                const qint64 intFileOffset = Position();
                if (objFile->pos() != intFileOffset && !objFile->seek(intFileOffset)) {
                    Fail(Status::IoError(strFileName + QStringLiteral(": ") +
                                         objFile->errorString()));
                    return -1;
                }
                // Whole chunks only: of 200000 bytes wanted, 196608 go straight to dst and the
                // last 3392 pass through the buffer.
                const qint64 intWhole = (intCount - intDone) / kChunk * kChunk;
                const qint64 intRead = objFile->read(dst + intDone, intWhole);
                if (intRead <= 0) {
                    Fail(Status::IoError(strFileName + QStringLiteral(" ended early")));
                    return -1;
                }
                intDone += intRead;
                bytBuffer.clear();
                // An empty window right behind the bytes delivered keeps Position() correct; a
                // short read just goes round the loop again.
                intBufferStart = intFileOffset + intRead;
                intBufferPos = 0;
                continue;
            }
            if (!Ensure(std::min(kChunk, intCount - intDone))) {
                return -1;
            }
            intAvailable = bytBuffer.size() - intBufferPos;
        }
        const qint64 intTake = std::min(intAvailable, intCount - intDone);
        std::memcpy(dst + intDone, bytBuffer.constData() + intBufferPos,
                    static_cast<size_t>(intTake));
        intBufferPos += intTake;
        intDone += intTake;
    }
    return intDone;
}
