/*
 * Starts the running test program again as a child process and lets the parent wait for it, signal
 * it and collect its end. An environment variable carries the name of a registered function, which
 * fncRunChildIfStarted looks up and runs in the child, so registration must come before that call.
 * In the parent, the exit status can be collected only once, and blnEnded records that this has
 * happened.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

// The variable that names the child a program was started as.
const char* const kChildVariable = "CALVENOR_TEST_CHILD";

// The map is created on first use, so children can be registered while globals of other source
// files are still being initialised.
std::map<std::string, int (*)()>& Children()
{
    static std::map<std::string, int (*)()> clsChildren;
    return clsChildren;
}

}  // namespace

bool fncRegisterChild(const char* pName, int (*fncBody)())
{
    // A name registered twice keeps the later function.
    Children()[pName] = fncBody;
    return true;
}

// An empty result means that the program was not started as a child and should carry on normally;
// otherwise the value is the child's result, or 2 for an unknown name.
std::optional<int> fncRunChildIfStarted()
{
    const char* pName = std::getenv(kChildVariable);
    if (pName == nullptr) {
        return std::nullopt;
    }
    const auto it = Children().find(pName);
    if (it == Children().end()) {
        std::fprintf(stderr, "no child %s in this program\n", pName);
        return 2;
    }
    return it->second();
}

ChildProcess::ChildProcess(const char* pName, const QStringList& clsVariables,
                           const QString& strLogPath)
    : strLog(strLogPath)
{
    QStringList clsEnvironment = QProcessEnvironment::systemEnvironment().toStringList();
    clsEnvironment.append(QString::fromLatin1(kChildVariable) + u'=' + QString::fromUtf8(pName));
    clsEnvironment.append(clsVariables);
    std::vector<std::string> clsEntries;
    for (const QString& strEntry : clsEnvironment) {
        clsEntries.push_back(strEntry.toStdString());
    }
    // The pointers are taken only once clsEntries is complete, because growing that vector could
    // move the strings and leave them dangling. posix_spawn needs the closing null pointer.
    std::vector<char*> clsEnvp;
    for (std::string& strEntry : clsEntries) {
        clsEnvp.push_back(strEntry.data());
    }
    clsEnvp.push_back(nullptr);
    std::string strProgram = QCoreApplication::applicationFilePath().toStdString();
    char* clsArgv[] = {strProgram.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string strLogFile = QFile::encodeName(strLog).toStdString();
    posix_spawn_file_actions_addopen(&actions, 1, strLogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Runs after the open above, so standard error shares the log file and its write position with
    // standard output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // posix_spawn returns an error number instead of setting errno; intPid is meaningful only when
    // it returns 0.
    blnStarted =
        ::posix_spawn(&intPid, strProgram.c_str(), &actions, nullptr, clsArgv, clsEnvp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    // A child still running is killed and then waited for, so that no zombie process remains.
    if (blnStarted && !blnEnded) {
        ::kill(intPid, SIGKILL);
        int intStatus = 0;
        Reaped(true, &intStatus);
    }
}

bool ChildProcess::AwaitFile(const QString& strFile, int intMilliseconds)
{
    const QDeadlineTimer deadline(intMilliseconds);
    int intStatus = 0;
    while (blnStarted && !blnEnded && !deadline.hasExpired()) {
        // Looked for before the child's end, so a child that makes the file and exits during the
        // pause still counts as a success.
        if (QFile::exists(strFile)) {
            return true;
        }
        // This consumes the exit status, so a later AwaitEnd returns an empty result.
        if (Reaped(false, &intStatus)) {
            return false;
        }
        QThread::msleep(10);
    }
    return false;
}

void ChildProcess::Send(int intSignal) const
{
    // Once a child has been reaped, its process id may belong to another process, so no signal is
    // sent.
    if (blnStarted && !blnEnded) {
        ::kill(intPid, intSignal);
    }
}

// Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS: exit code 2 typically
// arrives as 512. On a timeout the child is killed and the result is empty.
std::optional<int> ChildProcess::AwaitEnd(int intMilliseconds)
{
    if (!blnStarted || blnEnded) {
        return std::nullopt;
    }
    const QDeadlineTimer deadline(intMilliseconds);
    int intStatus = 0;
    while (!deadline.hasExpired()) {
        if (Reaped(false, &intStatus)) {
            return intStatus;
        }
        QThread::msleep(10);
    }
    ::kill(intPid, SIGKILL);
    Reaped(true, &intStatus);
    return std::nullopt;
}

QByteArray ChildProcess::Log() const
{
    return TestFiles::Read(strLog);
}

bool ChildProcess::Reaped(bool blnBlock, int* pStatus)
{
    pid_t intReaped = 0;
    do {
        // With WNOHANG, waitpid returns 0 while the child runs, which leaves blnEnded false. A
        // call interrupted by a signal is repeated.
        intReaped = ::waitpid(intPid, pStatus, blnBlock ? 0 : WNOHANG);
    } while (intReaped < 0 && errno == EINTR);
    if (intReaped == intPid) {
        blnEnded = true;
    }
    return blnEnded;
}
