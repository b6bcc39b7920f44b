// The ending signals as a child process of this test program takes them: the first one hands the
// clean-up to a thread; a further one is the same request while the clean-up moves on, and the
// process ends by the first once the clean-up is done. Only once the clean-up has stood still for
// more than a second (as a removal on a network mount whose server went away does) does a
// further signal end the process at once, by that signal. A signal ignored at start stays
// ignored, and one taken while the signals are taken over is taken as any other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>
#include <vector>

#include "platform/EndingSignals.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace {

// What the child reads from its environment: the files it makes once its signals are taken over,
// once its clean-up runs and once its clean-up has finished; whether its clean-up moves on in
// steps (else it waits for good); whether it starts with SIGHUP ignored (as under nohup); and a
// signal it sends itself the moment that signal is taken over.
const char* const kReadyVariable = "CALVENOR_ENDING_READY";
const char* const kCleaningVariable = "CALVENOR_ENDING_CLEANING";
const char* const kFinishedVariable = "CALVENOR_ENDING_FINISHED";
const char* const kInStepsVariable = "CALVENOR_ENDING_IN_STEPS";
const char* const kNoHangUpVariable = "CALVENOR_ENDING_NO_HANG_UP";
const char* const kRaiseVariable = "CALVENOR_ENDING_RAISE";

// The bound of every wait for the child: far more than it needs.
constexpr int kPatience = 60000;

// The steps of the clean-up that moves on, and how long each takes.
constexpr int kSteps = 10;
constexpr unsigned long kStepMilliseconds = 250;

// More than the clean-up may stand still before a further signal ends the process.
constexpr unsigned long kStandingStill = 2000;

// The clean-up of the child that waits: says that it runs, then never returns.
void CleanUpWaitingForGood()
{
    TestFiles::Write(qEnvironmentVariable(kCleaningVariable), "cleaning up");
    for (;;) {
        ::sleep(1);
    }
}

// The clean-up of the child that moves on: takes its steps, each said to be done, and says how
// many it took once it has finished.
void CleanUpInSteps()
{
    int intDone = 0;
    for (; intDone < kSteps; ++intDone) {
        QThread::msleep(kStepMilliseconds);
        fncEndSignalsCleanUpMovesOn();
    }
    TestFiles::Write(qEnvironmentVariable(kFinishedVariable),
                     QByteArray::number(intDone) + " steps");
}

// Sends the signal named by the child's environment to itself the moment it is taken over, the
// others maybe not yet.
void RaiseWhenTakenOver(int intSignal)
{
    if (intSignal == qEnvironmentVariableIntValue(kRaiseVariable)) {
        ::raise(intSignal);
    }
}

// The child: takes the signals over with its clean-up, says so, and waits for them.
int AwaitSignals()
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
    if (qEnvironmentVariableIsSet(kRaiseVariable)) {
        fncEndSignalsSetTakenOverHook(&RaiseWhenTakenOver);
    }
    fncEndSignalsCleanUpFirst(qEnvironmentVariableIsSet(kInStepsVariable) ? &CleanUpInSteps
                                                                          : &CleanUpWaitingForGood);
    TestFiles::Write(qEnvironmentVariable(kReadyVariable), "ready");
    for (;;) {
        ::pause();
    }
}

const char* const kChild = "EndingSignals.AwaitSignals";
const bool blnChild = fncRegisterChild(kChild, &AwaitSignals);

// A child running AwaitSignals, with its files in a folder of its own.
struct Child
{
    explicit Child(QStringList clsVariables)
        : strReady(objTemp.filePath(QStringLiteral("ready"))),
          strCleaning(objTemp.filePath(QStringLiteral("cleaning"))),
          strFinished(objTemp.filePath(QStringLiteral("finished"))),
          objChild(kChild,
                   clsVariables << QString::fromLatin1(kReadyVariable) + u'=' + strReady
                                << QString::fromLatin1(kCleaningVariable) + u'=' + strCleaning
                                << QString::fromLatin1(kFinishedVariable) + u'=' + strFinished,
                   objTemp.filePath(QStringLiteral("log")))
    {}

    std::string Log() const { return objChild.Log().toStdString(); }

    QTemporaryDir objTemp;
    QString strReady;
    QString strCleaning;
    QString strFinished;
    ChildProcess objChild;
};

// A signal sent some time after the one before.
struct Later
{
    unsigned long intMilliseconds;
    int intSignal;
};

TEST(EndingSignals, AFurtherSignalEndsTheProcessOnceTheCleanUpStandsStill)
{
    const struct
    {
        const char* pCase;
        bool blnNoHangUp;
        int intFirst;
        std::vector<Later> clsSoon;  // sent within a second of the first
        std::vector<int> clsThen;    // sent in turn once the clean-up has stood still
        int intEndingSignal;
    } kCases[] = {
        {"SIGTERM twice", false, SIGTERM, {}, {SIGTERM}, SIGTERM},
        {"SIGHUP, then SIGINT", false, SIGHUP, {}, {SIGINT}, SIGINT},
        {"SIGINT, then SIGHUP", false, SIGINT, {}, {SIGHUP}, SIGHUP},
        {"SIGHUP ignored at start: SIGTERM, SIGHUP, then SIGINT",
         true,
         SIGTERM,
         {},
         {SIGHUP, SIGINT},
         SIGINT},
        {"SIGTERM, SIGHUP 0.3 s later (the same request), then SIGINT",
         false,
         SIGTERM,
         {{300, SIGHUP}},
         {SIGINT},
         SIGINT},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QStringList clsVariables;
        if (test.blnNoHangUp) {
            clsVariables.append(QString::fromLatin1(kNoHangUpVariable) + QStringLiteral("=1"));
        }
        Child child(clsVariables);
        ASSERT_TRUE(child.objChild.AwaitFile(child.strReady, kPatience)) << child.Log();

        // The first signal does not end the child: its clean-up runs first.
        child.objChild.Send(test.intFirst);
        for (const Later& later : test.clsSoon) {
            QThread::msleep(later.intMilliseconds);
            child.objChild.Send(later.intSignal);
        }
        ASSERT_TRUE(child.objChild.AwaitFile(child.strCleaning, kPatience)) << child.Log();

        // The clean-up never says that it moves on.
        QThread::msleep(kStandingStill);
        for (const int intSignal : test.clsThen) {
            child.objChild.Send(intSignal);
        }
        const std::optional<int> intStatus = child.objChild.AwaitEnd(kPatience);
        ASSERT_TRUE(intStatus.has_value()) << "the child was still running; it was killed";
        ASSERT_TRUE(WIFSIGNALED(*intStatus)) << child.Log();
        EXPECT_EQ(WTERMSIG(*intStatus), test.intEndingSignal);
    }
}

TEST(EndingSignals, AFurtherSignalIsTheSameRequestWhileTheCleanUpMovesOn)
{
    const struct
    {
        const char* pCase;
        int intRaised;  // by the child as soon as it is taken over; 0 for none
        int intFirst;   // 0 for none
        std::vector<Later> clsThen;
        int intEndingSignal;
    } kCases[] = {
        {"SIGINT, then SIGINT 0.3 s later", 0, SIGINT, {{300, SIGINT}}, SIGINT},
        {"SIGTERM, then SIGHUP 0.1 s later", 0, SIGTERM, {{100, SIGHUP}}, SIGTERM},
        {"SIGINT, then SIGTERM at once", 0, SIGINT, {{0, SIGTERM}}, SIGINT},
        {"SIGTERM, then SIGTERM 1.5 s later, the clean-up still moving on",
         0,
         SIGTERM,
         {{1500, SIGTERM}},
         SIGTERM},
        {"SIGTERM while the signals are taken over, then SIGHUP and SIGINT",
         SIGTERM,
         0,
         {{100, SIGHUP}, {0, SIGINT}},
         SIGTERM},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QStringList clsVariables = {QString::fromLatin1(kInStepsVariable) + QStringLiteral("=1")};
        if (test.intRaised != 0) {
            clsVariables.append(QString::fromLatin1(kRaiseVariable) + u'=' +
                                QString::number(test.intRaised));
        }
        Child child(clsVariables);
        ASSERT_TRUE(child.objChild.AwaitFile(child.strReady, kPatience)) << child.Log();

        if (test.intFirst != 0) {
            child.objChild.Send(test.intFirst);
        }
        for (const Later& later : test.clsThen) {
            QThread::msleep(later.intMilliseconds);
            child.objChild.Send(later.intSignal);
        }
        const std::optional<int> intStatus = child.objChild.AwaitEnd(kPatience);
        ASSERT_TRUE(intStatus.has_value()) << "the child was still running; it was killed";
        ASSERT_TRUE(WIFSIGNALED(*intStatus)) << child.Log();
        EXPECT_EQ(WTERMSIG(*intStatus), test.intEndingSignal);
        EXPECT_EQ(TestFiles::Read(child.strFinished), QByteArray::number(kSteps) + " steps");
    }
}

}  // namespace
