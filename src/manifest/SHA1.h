#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include "platform/Status.h"

class ByteReader;
class FileItem;

// SHA-1 (FIPS 180-1) and HMAC-SHA1 (RFC 2104). A digest is the 20 raw bytes of the result (the five
// 32-bit words, each big-endian); fncHexEncode writes it out as text. The class holds no state.
class SHA1
{
  public:
    SHA1() = delete;

    static constexpr qsizetype kDigestSize = 20;

    // The digest of the bytes. Empty input gives the digest of no bytes.
    static QByteArray Hash(QByteArrayView bytData);

    // The digest of the bytes from the stream's position to its end; the stream is left at its end
    // with its byte order as it was. A null stream gives empty bytes, and so does a stream that
    // fails while it is read (its status() then says why).
    static QByteArray Hash(ByteReader* objStream);

    // The digest of a file's content. Empty bytes for a null item, a folder, or a file that cannot
    // be read (then *status, when given, says why).
    static QByteArray Hash(const FileItem* objFile, Status* status = nullptr);

    // HMAC-SHA1 of the message under the key (a 64-byte block; a longer key is hashed first).
    static QByteArray HMAC(QByteArrayView bytKey, QByteArrayView bytMessage);

    // Checks the implementation against published known answers (FIPS 180-1 and RFC 2202); true
    // when every one matches.
    static bool RunTests();

    // The text repeated until it holds at least intCount bytes, cut to its first intCount bytes.
    // An empty text gives empty bytes.
    static QByteArray Pad(const QByteArray& bytText, qsizetype intCount);

  private:
    static constexpr quint32 F1(quint32 x, quint32 y, quint32 z) { return (x & y) | (~x & z); }

    static constexpr quint32 F2(quint32 x, quint32 y, quint32 z) { return x ^ y ^ z; }

    static constexpr quint32 F3(quint32 x, quint32 y, quint32 z)
    {
        return (x & y) | (x & z) | (y & z);
    }

    static constexpr quint32 F4(quint32 x, quint32 y, quint32 z) { return x ^ y ^ z; }

    // x rotated left by n bits (n from 0 to 32).
    static constexpr quint32 S(quint32 x, int n)
    {
        return n == 0 || n == 32 ? x : (x << n) | (x >> (32 - n));
    }

    friend struct SHA1Steps;
};
