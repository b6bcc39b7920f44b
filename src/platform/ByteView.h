#pragma once

#include <QByteArray>
#include <QtGlobal>

// A bounds-checked view of bytes held elsewhere (a file read into memory), for the binary readers:
// every read says whether it lay inside the bytes. The bytes must outlive the view.
class ByteView
{
  public:
    explicit ByteView(const QByteArray& bytFile)
        : pData(reinterpret_cast<const uchar*>(bytFile.constData())),
          intSize(static_cast<quint64>(bytFile.size()))
    {}

    quint64 Size() const { return intSize; }

    // True when intCount bytes from intOffset lie inside the bytes.
    bool Holds(quint64 intOffset, quint64 intCount) const
    {
        return intOffset <= intSize && intCount <= intSize - intOffset;
    }

    // Reads an unsigned big-endian number of 1 to 8 bytes at intOffset into intValue. False, with
    // intValue unchanged, when the width is outside 1 to 8 or the bytes lie outside the view.
    bool UInt(quint64 intOffset, quint64 intWidth, quint64& intValue) const
    {
        if (intWidth < 1 || intWidth > 8 || !Holds(intOffset, intWidth)) {
            return false;
        }
        quint64 intRead = 0;
        for (quint64 i = 0; i < intWidth; ++i) {
            intRead = (intRead << 8) | pData[intOffset + i];
        }
        intValue = intRead;
        return true;
    }

    // The bytes from intOffset on; the caller checks the range with Holds first.
    const char* At(quint64 intOffset) const
    {
        return reinterpret_cast<const char*>(pData + intOffset);
    }

  private:
    const uchar* pData;
    quint64 intSize;
};
