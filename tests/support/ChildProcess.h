#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A test that needs a process of its own (one that a signal ends, say) starts this test program
// again as a child: the program then runs the child's function instead of its tests.

// Makes fncBody the child pName of this test program (a literal, unique within the program).
// Called at static initialisation: `const bool blnX = fncRegisterChild("...", &Body);`. Gives true.
bool fncRegisterChild(const char* pName, int (*fncBody)());

// When this program was started as a child (ChildProcess), runs the child's function and gives
// what it returned, the program's exit status; nothing when it was started to run its tests.
// Called by main() once the application object is made.
std::optional<int> fncRunChildIfStarted();

// A child of this test program, started as the child pName (fncRegisterChild) with this
// process's environment and clsVariables ("NAME=value"), its standard output and error written
// into the file strLog. One still running when this goes is killed (SIGKILL) and waited for.
class ChildProcess
{
  public:
    ChildProcess(const char* pName, const QStringList& clsVariables, const QString& strLog);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return blnStarted; }

    // True once the file strFile exists, looked for until intMilliseconds have passed; false when
    // the child ended before, or was not started.
    bool AwaitFile(const QString& strFile, int intMilliseconds);

    // Sends intSignal to the child while it runs.
    void Send(int intSignal) const;

    // Waits until the child ends, for at most intMilliseconds: its wait status (waitpid). Nothing
    // when it was still running then: it is killed (SIGKILL).
    std::optional<int> AwaitEnd(int intMilliseconds);

    // What the child wrote to its standard output and error so far.
    QByteArray Log() const;

  private:
    // True once the child ended (*pStatus set); with blnBlock, waits for it.
    bool Reaped(bool blnBlock, int* pStatus);

    QString strLog;
    pid_t intPid = -1;
    bool blnStarted = false;
    bool blnEnded = false;
};
