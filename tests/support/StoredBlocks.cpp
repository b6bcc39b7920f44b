#include "support/StoredBlocks.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "database/DatabaseBytes.h"

// The fstat of this program stands before the C library's (and the sanitizers' own), for the
// program's code and the libraries it loads alike. The names are given as the linker sees them,
// whatever the C library's header makes of fstat.
extern "C" int FewerBlocksFstat(int intDescriptor, struct stat* pInfo) __asm__("fstat");
extern "C" int FewerBlocksFstat64(int intDescriptor, struct stat* pInfo) __asm__("fstat64");

namespace {

constexpr qint64 kBlock = 4096;

// 0: blocks as they are; else the ScopedFewerBlocks::Room in force, plus one.
std::atomic<int> intRoom{0};
std::atomic<qint64> intReduced{0};

using Fstat = int (*)(int, struct stat*);

int Reported(const char* pName, int intDescriptor, struct stat* pInfo)
{
    static const auto fncNext = reinterpret_cast<Fstat>(::dlsym(RTLD_NEXT, pName));
    const int intResult = fncNext != nullptr ? fncNext(intDescriptor, pInfo) : (errno = ENOSYS, -1);
    const int intMode = intRoom.load();
    if (intResult != 0 || intMode == 0 || !S_ISREG(pInfo->st_mode)) {
        return intResult;
    }
    const blkcnt_t intBefore = pInfo->st_blocks;
    pInfo->st_blocks = intMode == static_cast<int>(ScopedFewerBlocks::Room::Quarter) + 1
                           ? intBefore / 4
                           : std::min<blkcnt_t>(intBefore, kBlock / 512);
    if (pInfo->st_blocks != intBefore) {
        ++intReduced;
    }
    return intResult;
}

}  // namespace

int FewerBlocksFstat(int intDescriptor, struct stat* pInfo)
{
    return Reported("fstat", intDescriptor, pInfo);
}

int FewerBlocksFstat64(int intDescriptor, struct stat* pInfo)
{
    return Reported("fstat64", intDescriptor, pInfo);
}

ScopedFewerBlocks::ScopedFewerBlocks(Room room)
{
    intRoom.store(static_cast<int>(room) + 1);
}

ScopedFewerBlocks::~ScopedFewerBlocks()
{
    intRoom.store(0);
}

qint64 ScopedFewerBlocks::Reduced()
{
    return intReduced.load();
}

qint64 fncPunchZeroBlocks(const QString& strPath)
{
    const int intDescriptor = ::open(QFile::encodeName(strPath).constData(), O_RDWR | O_CLOEXEC);
    if (intDescriptor < 0) {
        return -1;
    }
    std::array<char, kBlock> bytBlock = {};
    const std::array<char, kBlock> bytZeros = {};
    qint64 intPunched = 0;
    bool blnFailed = false;
    for (off_t intAt = 0;; intAt += kBlock) {
        const ssize_t intRead = ::pread(intDescriptor, bytBlock.data(), kBlock, intAt);
        if (intRead < kBlock) {
            blnFailed = intRead < 0;
            break;
        }
        if (std::memcmp(bytBlock.data(), bytZeros.data(), kBlock) == 0 &&
            ::fallocate(intDescriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, intAt, kBlock) !=
                0) {
            blnFailed = true;
            break;
        }
    }
    // What the file system made holes of.
    struct stat info = {};
    if (!blnFailed && ::fstat(intDescriptor, &info) == 0) {
        intPunched = info.st_size - fncHeldBytes(intDescriptor, info.st_size);
    }
    ::close(intDescriptor);
    return blnFailed || intPunched == 0 ? -1 : intPunched;
}
