// A hidden part file that OutputFolder::CreatePart made but cannot use goes again, and the failure
// names what happened. What happens to a part file between its making and its use (another
// export's sweep opens and locks it, or takes it away; the file system cannot tell what it is) is
// made to happen at that moment by this program's own flock and statx, which stand before the C
// library's for every part file while a Between lives.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/OutputFolder.h"
#include "support/TestFiles.h"

// The names are given as the linker sees them, whatever the C library's headers make of them.
extern "C" int BetweenFlock(int intDescriptor, int intOperation) __asm__("flock");
extern "C" int BetweenStatx(int intFolder, const char* pName, int intFlags, unsigned intMask,
                            struct statx* pInfo) __asm__("statx");

namespace {

// What happens to a part file after its making.
enum class Happens {
    Nothing,
    OtherHolds,  // another opens it and takes a shared lock before its maker locks it
    TakenAway,   // another removes it before its maker locks it
    NoIdentity,  // looking at it through its descriptor fails with EIO
};

std::atomic<Happens> enuHappens{Happens::Nothing};
// To how many part files it happens yet.
std::atomic<int> intTimesLeft{0};
// The descriptors through which others hold part files.
std::mutex mtxOthers;
std::vector<int> clsOthers;

// The path of the open descriptor intDescriptor when it is that of a hidden part file.
std::string PartPath(int intDescriptor)
{
    std::string strPath(4096, '\0');
    const ssize_t intLength = ::readlink(("/proc/self/fd/" + std::to_string(intDescriptor)).c_str(),
                                         strPath.data(), strPath.size());
    strPath.resize(intLength > 0 ? static_cast<size_t>(intLength) : 0);
    const size_t intSlash = strPath.rfind('/');
    const bool blnPart = intSlash != std::string::npos &&
                         strPath.compare(intSlash + 1, 10, ".calvenor-") == 0 &&
                         strPath.ends_with(".part");
    return blnPart ? strPath : std::string();
}

// Whether it happens now, to the part file open as intDescriptor, given its path.
bool HappensNow(Happens enuWhat, const std::string& strPath)
{
    return enuHappens.load() == enuWhat && !strPath.empty() && intTimesLeft.fetch_sub(1) > 0;
}

template <typename Function>
Function Next(const char* pName)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, pName));
}

// While it lives, enuWhat happens to the next intTimes part files made.
class Between
{
  public:
    Between(Happens enuWhat, int intTimes)
    {
        intTimesLeft.store(intTimes);
        enuHappens.store(enuWhat);
    }

    ~Between()
    {
        enuHappens.store(Happens::Nothing);
        const std::lock_guard<std::mutex> objLock(mtxOthers);
        for (const int intOther : clsOthers) {
            ::close(intOther);
        }
        clsOthers.clear();
    }

    Between(const Between&) = delete;
    Between& operator=(const Between&) = delete;
};

}  // namespace

int BetweenFlock(int intDescriptor, int intOperation)
{
    static const auto fncNext = Next<int (*)(int, int)>("flock");
    if ((intOperation & LOCK_EX) != 0 && enuHappens.load() != Happens::Nothing) {
        const std::string strPath = PartPath(intDescriptor);
        if (HappensNow(Happens::OtherHolds, strPath)) {
            // Another export's sweep, which opened the file for reading and locks it.
            const int intOther = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
            if (intOther >= 0 && fncNext(intOther, LOCK_SH | LOCK_NB) == 0) {
                const std::lock_guard<std::mutex> objLock(mtxOthers);
                clsOthers.push_back(intOther);
            }
        } else if (HappensNow(Happens::TakenAway, strPath)) {
            ::unlink(strPath.c_str());
        }
    }
    return fncNext(intDescriptor, intOperation);
}

int BetweenStatx(int intFolder, const char* pName, int intFlags, unsigned intMask,
                 struct statx* pInfo)
{
    static const auto fncNext =
        Next<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
    if ((intFlags & AT_EMPTY_PATH) != 0 && *pName == '\0' &&
        enuHappens.load() == Happens::NoIdentity &&
        HappensNow(Happens::NoIdentity, PartPath(intFolder))) {
        errno = EIO;
        return -1;
    }
    return fncNext(intFolder, pName, intFlags, intMask, pInfo);
}

namespace {

// A part file that another holds, that is taken away before it is locked, or whose identity cannot
// be taken is not used: it goes while its name holds it, another name is tried when the name was
// at fault, and when none can be used the failure gives the system's reason of the last.
TEST(PartFileFailures, APartFileNotUsedGoesAndTheFailureSaysWhy)
{
    constexpr int kEvery = 1000;

    const struct
    {
        const char* pCase;
        Happens enuWhat;
        int intTimes;
        QString strReason;  // empty: a part file is made
    } kCases[] = {
        {"another holds the first", Happens::OtherHolds, 1, {}},
        {"another holds every one", Happens::OtherHolds, kEvery,
         QStringLiteral("Resource temporarily unavailable")},
        {"every one is taken away before its lock", Happens::TakenAway, kEvery,
         QStringLiteral("No such file or directory")},
        {"no identity can be taken", Happens::NoIdentity, kEvery,
         QStringLiteral("Input/output error")},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QTemporaryDir objTemp;
        ASSERT_TRUE(objTemp.isValid());
        Status status;
        const std::optional<OutputFolder> objFolder =
            OutputFolder::Open(*FileItem::FromPath(objTemp.path()), &status);
        ASSERT_TRUE(objFolder.has_value());

        const Between objBetween(test.enuWhat, test.intTimes);
        std::optional<OutputFolder::PartFile> part =
            objFolder->CreatePart(QStringLiteral("card.vcf"), &status);

        if (test.strReason.isEmpty()) {
            ASSERT_TRUE(part.has_value()) << status.ToString().toStdString();
            EXPECT_EQ(TestFiles::Entries(objTemp.path()), QStringList{part->strName});
            objFolder->DropPart(*part);
        } else {
            EXPECT_FALSE(part.has_value());
            EXPECT_EQ(status.code(), Status::Code::IoError);
            EXPECT_EQ(status.message(),
                      QString(objTemp.path() + QStringLiteral("/card.vcf cannot be written: ") +
                              test.strReason));
        }
        EXPECT_EQ(TestFiles::Entries(objTemp.path()), QStringList());
    }
}

}  // namespace
