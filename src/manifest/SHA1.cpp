/*
 * Computes SHA-1 digests and HMACs from bytes, streams and files. The Hash overloads and HMAC feed
 * a Sha1Engine through Update, which passes full 64-byte blocks to Blocks and keeps the rest as a
 * tail that Final pads and finishes. The file overload opens a ByteReader and hands it to the
 * stream overload, which reads in pieces, so a large file is not held in memory whole. An engine
 * serves one digest: Final runs the padding through the same chaining words, so nothing useful can
 * follow it.
 */
#include "manifest/SHA1.h"

#include <QtEndian>
#include <array>
#include <cstring>
#include <vector>

#include "manifest/HexText.h"
#include "platform/ByteReader.h"
#include "platform/FileItem.h"

// Gives the code of this file the step functions of SHA1.
struct SHA1Steps
{
    // These functions are private in SHA1, which names this struct a friend. The struct must stay
    // outside the unnamed namespace, where it would be a different type without that access.
    static constexpr quint32 F1(quint32 x, quint32 y, quint32 z) { return SHA1::F1(x, y, z); }

    static constexpr quint32 F2(quint32 x, quint32 y, quint32 z) { return SHA1::F2(x, y, z); }

    static constexpr quint32 F3(quint32 x, quint32 y, quint32 z) { return SHA1::F3(x, y, z); }

    static constexpr quint32 F4(quint32 x, quint32 y, quint32 z) { return SHA1::F4(x, y, z); }

    static constexpr quint32 S(quint32 x, int n) { return SHA1::S(x, n); }
};

// The running state of one digest: the five chaining words, the bytes of an unfinished block and
// the number of bytes taken in so far.
class Sha1Engine
{
  public:
    void Update(const uchar* pData, size_t intCount)
    {
        // An empty view may carry a null pointer, which must not reach memcpy even for zero bytes.
        if (intCount == 0) {
            return;
        }
        intTotal += intCount;
        // A tail from an earlier call comes first in the message, so it is filled up before new
        // blocks are hashed. With 60 bytes kept and 10 arriving, 4 complete the block and 6 become
        // the new tail.
        if (intTailLength > 0) {
            const size_t intTake = std::min(intCount, size_t{64} - intTailLength);
            std::memcpy(bytTail.data() + intTailLength, pData, intTake);
            intTailLength += intTake;
            pData += intTake;
            intCount -= intTake;
            if (intTailLength < 64) {
                return;
            }
            Blocks(bytTail.data(), 1);
            intTailLength = 0;
        }
        // The tail is empty here, so whole blocks are hashed straight from the caller's memory
        // without a copy.
        const size_t intBlocks = intCount / 64;
        Blocks(pData, intBlocks);
        pData += intBlocks * 64;
        intCount -= intBlocks * 64;
        std::memcpy(bytTail.data(), pData, intCount);
        intTailLength = intCount;
    }

    // Pads the last block (0x80, zeros, the length in bits as a 64-bit big-endian number) and gives
    // the 20 digest bytes.
    QByteArray Final()
    {
        std::array<uchar, 128> bytPad{};
        std::memcpy(bytPad.data(), bytTail.data(), intTailLength);
        bytPad[intTailLength] = 0x80;
        // The 0x80 byte and the 8 length bytes must fit behind the tail. A tail of 55 bytes just
        // fits one block (55 + 1 + 8 = 64); one of 56 needs a second.
        const size_t intPadSize = intTailLength < 56 ? 64 : 128;
        qToBigEndian<quint64>(intTotal * 8, bytPad.data() + intPadSize - 8);
        Blocks(bytPad.data(), intPadSize / 64);
        QByteArray bytDigest(SHA1::kDigestSize, Qt::Uninitialized);
        for (size_t i = 0; i < 5; ++i) {
            qToBigEndian<quint32>(intH[i], bytDigest.data() + 4 * i);
        }
        return bytDigest;
    }

  private:
    void Blocks(const uchar* pData, size_t intBlocks);

    // The starting values that FIPS 180-1 prescribes; Blocks carries them on from block to block.
    std::array<quint32, 5> intH = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<uchar, 64> bytTail{};
    // Below 64 whenever Update returns, so Final has room for the 0x80 byte.
    size_t intTailLength = 0;
    quint64 intTotal = 0;
};

namespace {

// Word i of the message schedule: the block's own words first, then each new word made from four
// earlier ones, kept in a ring of 16.
[[gnu::always_inline]] inline quint32 Word(quint32* w, int i)
{
    if (i < 16) {
        return w[i];
    }
    quint32& slot = w[i & 15];
    // Modulo 16, the indexes i + 13, i + 8 and i + 2 are the words 3, 8 and 14 steps back, and the
    // slot still holds the one 16 back. For i = 16 these are w[13], w[8], w[2] and w[0]. The slot
    // is overwritten, so each i must be asked for once and in rising order.
    slot = SHA1Steps::S(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ slot, 1);
    return slot;
}

// Step i of the 80: the round's function and constant by i / 20.
[[gnu::always_inline]] inline void Step(int i, quint32 v, quint32& x, quint32 y, quint32 z,
                                        quint32& u, quint32* w)
{
    quint32 f = 0;
    quint32 k = 0;
    if (i < 20) {
        f = SHA1Steps::F1(x, y, z);
        k = 0x5A827999u;
    } else if (i < 40) {
        f = SHA1Steps::F2(x, y, z);
        k = 0x6ED9EBA1u;
    } else if (i < 60) {
        f = SHA1Steps::F3(x, y, z);
        k = 0x8F1BBCDCu;
    } else {
        f = SHA1Steps::F4(x, y, z);
        k = 0xCA62C1D6u;
    }
    // The sum lands in u, which is the first working word of the next step. Only u and x change,
    // so no values need to be moved between the five variables.
    u += SHA1Steps::S(v, 5) + f + k + Word(w, i);
    x = SHA1Steps::S(x, 30);
}

// Five steps from step i, the five working words turning one place each step.
[[gnu::always_inline]] inline void Five(int i, quint32& a, quint32& b, quint32& c, quint32& d,
                                        quint32& e, quint32* w)
{
    // Instead of shifting values, each call names the variables one place further on. After five
    // steps the names are back in their first order, so Blocks can repeat the same call.
    Step(i, a, b, c, d, e, w);
    Step(i + 1, e, a, b, c, d, w);
    Step(i + 2, d, e, a, b, c, w);
    Step(i + 3, c, d, e, a, b, w);
    Step(i + 4, b, c, d, e, a, w);
}

}  // namespace

// One block after another: the 80 steps of FIPS 180-1 on a schedule expanded as it goes.
void Sha1Engine::Blocks(const uchar* pData, size_t intBlocks)
{
    quint32 a = intH[0];
    quint32 b = intH[1];
    quint32 c = intH[2];
    quint32 d = intH[3];
    quint32 e = intH[4];
    quint32 w[16];
    for (; intBlocks > 0; --intBlocks, pData += 64) {
        // The values before the block are added back after its 80 steps, as the chaining between
        // blocks demands.
        const quint32 a0 = a;
        const quint32 b0 = b;
        const quint32 c0 = c;
        const quint32 d0 = d;
        const quint32 e0 = e;
        // Refills the whole ring, which still holds the last 16 schedule words of the block
        // before.
        for (size_t i = 0; i < 16; ++i) {
            w[i] = qFromBigEndian<quint32>(pData + 4 * i);
        }
        Five(0, a, b, c, d, e, w);
        Five(5, a, b, c, d, e, w);
        Five(10, a, b, c, d, e, w);
        Five(15, a, b, c, d, e, w);
        Five(20, a, b, c, d, e, w);
        Five(25, a, b, c, d, e, w);
        Five(30, a, b, c, d, e, w);
        Five(35, a, b, c, d, e, w);
        Five(40, a, b, c, d, e, w);
        Five(45, a, b, c, d, e, w);
        Five(50, a, b, c, d, e, w);
        Five(55, a, b, c, d, e, w);
        Five(60, a, b, c, d, e, w);
        Five(65, a, b, c, d, e, w);
        Five(70, a, b, c, d, e, w);
        Five(75, a, b, c, d, e, w);
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
    }
    intH = {a, b, c, d, e};
}

QByteArray SHA1::Hash(QByteArrayView bytData)
{
    Sha1Engine engine;
    engine.Update(reinterpret_cast<const uchar*>(bytData.data()),
                  static_cast<size_t>(bytData.size()));
    return engine.Final();
}

QByteArray SHA1::Hash(ByteReader* objStream)
{
    if (objStream == nullptr) {
        return {};
    }
    constexpr qint64 kChunk = qint64{1024} * 1024;
    // The extra byte keeps the buffer from being empty when the stream is already at its end. With
    // 10 bytes left it holds 11, and one read takes them all.
    std::vector<char> bytChunk(
        static_cast<size_t>(std::min(kChunk, objStream->Length() - objStream->Position()) + 1));
    Sha1Engine engine;
    while (!objStream->EndOfFile()) {
        const qint64 intRead =
            objStream->ReadInto(bytChunk.data(), static_cast<qint64>(bytChunk.size()));
        // Inside the loop bytes are still due, so none read means a failure; a -1 cast to size_t
        // would become a huge length.
        if (intRead <= 0) {
            return {};
        }
        engine.Update(reinterpret_cast<const uchar*>(bytChunk.data()),
                      static_cast<size_t>(intRead));
    }
    // EndOfFile() is also true after a failure, so a stream that had failed beforehand skips the
    // loop and would otherwise give the digest of no bytes.
    if (!objStream->status().ok()) {
        return {};
    }
    return engine.Final();
}

QByteArray SHA1::Hash(const FileItem* objFile, Status* status)
{
    // Set first, so a null item or a folder gives empty bytes with an OK status.
    if (status != nullptr) {
        *status = Status::OK();
    }
    if (objFile == nullptr || objFile->Directory()) {
        return {};
    }
    ByteReader reader;
    const Status opened = reader.Open(*objFile);
    if (!opened.ok()) {
        if (status != nullptr) {
            *status = opened;
        }
        return {};
    }
    QByteArray bytDigest = Hash(&reader);
    // Reports a failure during reading, which the empty digest alone would not explain.
    if (status != nullptr) {
        *status = reader.status();
    }
    return bytDigest;
}

QByteArray SHA1::HMAC(QByteArrayView bytKey, QByteArrayView bytMessage)
{
    QByteArray bytBlockKey = bytKey.size() > 64 ? Hash(bytKey) : bytKey.toByteArray();
    // Appending 64 zero bytes and cutting at 64 fills up a key of any length up to the block size:
    // a 20-byte key grows to 84 bytes, then keeps its 20 and 44 zeros.
    bytBlockKey = QByteArray(bytBlockKey + Pad(QByteArray(1, '\0'), 64)).left(64);
    QByteArray bytInner(64, Qt::Uninitialized);
    QByteArray bytOuter(64, Qt::Uninitialized);
    for (int i = 0; i < 64; ++i) {
        bytInner[i] = static_cast<char>(bytBlockKey[i] ^ 0x36);
        bytOuter[i] = static_cast<char>(bytBlockKey[i] ^ 0x5C);
    }
    // The inner digest covers the inner key block and the message; the outer one covers the outer
    // key block and those 20 bytes.
    Sha1Engine inner;
    inner.Update(reinterpret_cast<const uchar*>(bytInner.constData()), 64);
    inner.Update(reinterpret_cast<const uchar*>(bytMessage.data()),
                 static_cast<size_t>(bytMessage.size()));
    const QByteArray bytInnerDigest = inner.Final();
    Sha1Engine outer;
    outer.Update(reinterpret_cast<const uchar*>(bytOuter.constData()), 64);
    outer.Update(reinterpret_cast<const uchar*>(bytInnerDigest.constData()), kDigestSize);
    return outer.Final();
}

QByteArray SHA1::Pad(const QByteArray& bytText, qsizetype intCount)
{
    // Doubling an empty text would never reach the wanted length, and the loop would not end.
    if (bytText.isEmpty()) {
        return {};
    }
    QByteArray bytResult = bytText;
    // Doubling keeps the pattern whole and needs few rounds: one byte reaches 1048576 after 20
    // rounds and is then cut to 1000000.
    while (bytResult.size() < intCount) {
        bytResult += bytResult;
    }
    return bytResult.left(intCount);
}

bool SHA1::RunTests()
{
    struct KnownAnswer
    {
        QByteArray bytKey;  // empty: plain digest
        QByteArray bytMessage;
        const char* pExpected;
    };

    const auto Hex = [](const char* pHex) {
        return fncHexDecode(QString::fromLatin1(pHex)).value_or(QByteArray());
    };
    // At 80 bytes the key exceeds the block, so the cases using it cover the hashing of long keys.
    const QByteArray bytA = Pad(QByteArray(1, '\xAA'), 80);
    // The order matters, because the loop picks plain digest or HMAC by index. The 56-byte message
    // among the plain ones makes Final pad into a second block.
    const std::array<KnownAnswer, 12> clsAnswers = {{
        {{}, {}, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {{},
         "The quick brown fox jumps over the lazy dog",
         "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {{}, "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {{},
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {{}, Pad("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {Hex("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b"), "Hi There",
         "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Hex("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), Pad(QByteArray(1, '\xDD'), 50),
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Pad(QByteArray(1, '\xCD'), 50),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Hex("0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c"), "Test With Truncation",
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {bytA, "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {bytA, "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    }};
    for (size_t i = 0; i < clsAnswers.size(); ++i) {
        const KnownAnswer& answer = clsAnswers[i];
        // The first five are plain digests, the rest HMACs (the key "Jefe" is not empty either).
        const QByteArray bytDigest =
            i < 5 ? Hash(answer.bytMessage) : HMAC(answer.bytKey, answer.bytMessage);
        // The expected texts mix letter cases, while fncHexEncode writes lowercase.
        if (fncHexEncode(bytDigest, false)
                .compare(QLatin1String(answer.pExpected), Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return true;
}
