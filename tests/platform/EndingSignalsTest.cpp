// The ending signals as a child process of this test program takes them: the first one hands the
// clean-up to a thread; a second one, while that clean-up waits for good (as a removal on a
// network mount whose server went away does), ends the process at once by that signal, and a
// signal ignored at start stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>
#include <optional>
#include <vector>

#include "platform/EndingSignals.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace {

// What the child reads from its environment: the files it makes once its signals are taken over
// and once its clean-up runs, and whether it starts with SIGHUP ignored (as under nohup).
const char* const kReadyVariable = "CALVENOR_ENDING_READY";
const char* const kCleaningVariable = "CALVENOR_ENDING_CLEANING";
const char* const kNoHangUpVariable = "CALVENOR_ENDING_NO_HANG_UP";

// The bound of every wait for the child: far more than it needs.
constexpr int kPatience = 60000;

// The clean-up of the child: says that it runs, then never returns.
void CleanUpWaitingForGood()
{
    TestFiles::Write(qEnvironmentVariable(kCleaningVariable), "cleaning up");
    for (;;) {
        ::sleep(1);
    }
}

// The child: takes the signals over with that clean-up, says so, and waits for them.
int AwaitSignalsWithACleanUpThatWaits()
{
    // The signals start with their default action, SIGHUP ignored when asked, whatever this
    // program was started with.
    sigset_t clsEnding;
    sigemptyset(&clsEnding);
    for (const int intSignal : {SIGTERM, SIGHUP, SIGINT}) {
        std::signal(intSignal, SIG_DFL);
        sigaddset(&clsEnding, intSignal);
    }
    ::sigprocmask(SIG_UNBLOCK, &clsEnding, nullptr);
    if (qEnvironmentVariableIsSet(kNoHangUpVariable)) {
        std::signal(SIGHUP, SIG_IGN);
    }
    fncEndSignalsCleanUpFirst(&CleanUpWaitingForGood);
    TestFiles::Write(qEnvironmentVariable(kReadyVariable), "ready");
    for (;;) {
        ::pause();
    }
}

const char* const kWaitingChild = "EndingSignals.AwaitSignalsWithACleanUpThatWaits";
const bool blnWaitingChild = fncRegisterChild(kWaitingChild, &AwaitSignalsWithACleanUpThatWaits);

TEST(EndingSignals, ASecondSignalEndsTheProcessWhileTheCleanUpWaits)
{
    const struct
    {
        const char* pCase;
        bool blnNoHangUp;
        int intFirst;
        std::vector<int> clsThen;  // sent in turn once the clean-up runs
        int intEndingSignal;
    } kCases[] = {
        {"SIGTERM twice", false, SIGTERM, {SIGTERM}, SIGTERM},
        {"SIGHUP, then SIGINT", false, SIGHUP, {SIGINT}, SIGINT},
        {"SIGINT, then SIGHUP", false, SIGINT, {SIGHUP}, SIGHUP},
        {"SIGHUP ignored at start: SIGTERM, SIGHUP, then SIGINT",
         true,
         SIGTERM,
         {SIGHUP, SIGINT},
         SIGINT},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QTemporaryDir objTemp;
        const QString strReady = objTemp.filePath(QStringLiteral("ready"));
        const QString strCleaning = objTemp.filePath(QStringLiteral("cleaning"));
        QStringList clsVariables = {QString::fromLatin1(kReadyVariable) + u'=' + strReady,
                                    QString::fromLatin1(kCleaningVariable) + u'=' + strCleaning};
        if (test.blnNoHangUp) {
            clsVariables.append(QString::fromLatin1(kNoHangUpVariable) + QStringLiteral("=1"));
        }
        ChildProcess child(kWaitingChild, clsVariables, objTemp.filePath(QStringLiteral("log")));
        ASSERT_TRUE(child.AwaitFile(strReady, kPatience)) << child.Log().toStdString();

        // The first signal does not end the child: its clean-up runs first.
        child.Send(test.intFirst);
        ASSERT_TRUE(child.AwaitFile(strCleaning, kPatience)) << child.Log().toStdString();

        for (const int intSignal : test.clsThen) {
            child.Send(intSignal);
        }
        const std::optional<int> intStatus = child.AwaitEnd(kPatience);
        ASSERT_TRUE(intStatus.has_value()) << "the child was still running; it was killed";
        ASSERT_TRUE(WIFSIGNALED(*intStatus)) << child.Log().toStdString();
        EXPECT_EQ(WTERMSIG(*intStatus), test.intEndingSignal);
    }
}

}  // namespace
