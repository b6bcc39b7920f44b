#include "platform/EndingSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe through which the handler wakes the clean-up thread: read end, write end.
std::array<int, 2> intWake = {-1, -1};
std::atomic<void (*)()> fncCleanUpNow{nullptr};

// The actions of the signals before they were taken over, and which were.
std::array<struct sigaction, kEndingSignals.size()> clsBefore = {};
std::array<bool, kEndingSignals.size()> clsTaken = {};

// Set once the first signal is taken: the signals keep their default action from then on.
volatile std::sig_atomic_t blnSignalTaken = 0;

// Runs in the signal handler: only what is safe there.
void OnEndingSignal(int intSignal)
{
    const int intSavedError = errno;
    blnSignalTaken = 1;
    // A second signal ends the process at once, whatever the clean-up waits for. Only the signals
    // that run this handler are given their default action: an ignored one stays ignored.
    struct sigaction objDefault = {};
    objDefault.sa_handler = SIG_DFL;
    sigemptyset(&objDefault.sa_mask);
    for (const int intEnding : kEndingSignals) {
        struct sigaction objNow = {};
        if (::sigaction(intEnding, nullptr, &objNow) == 0 && objNow.sa_handler == OnEndingSignal) {
            ::sigaction(intEnding, &objDefault, nullptr);
        }
    }
    const auto chrSignal = static_cast<unsigned char>(intSignal);
    const ssize_t intIgnored = ::write(intWake[1], &chrSignal, 1);
    static_cast<void>(intIgnored);
    errno = intSavedError;
}

// The clean-up thread: waits for a signal, cleans up, and ends the process by that signal.
void AwaitEndingSignal()
{
    unsigned char chrSignal = 0;
    for (;;) {
        const ssize_t intRead = ::read(intWake[0], &chrSignal, 1);
        if (intRead == 1) {
            break;
        }
        if (intRead < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
    const int intSignal = chrSignal;
    if (void (*fncCleanUp)() = fncCleanUpNow.load(); fncCleanUp != nullptr) {
        fncCleanUp();
    }
    // The default action of the signal, delivered to this thread, ends the whole process.
    struct sigaction objDefault = {};
    objDefault.sa_handler = SIG_DFL;
    sigemptyset(&objDefault.sa_mask);
    ::sigaction(intSignal, &objDefault, nullptr);
    sigset_t clsSignal;
    sigemptyset(&clsSignal);
    sigaddset(&clsSignal, intSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &clsSignal, nullptr);
    ::pthread_kill(::pthread_self(), intSignal);
    ::_exit(128 + intSignal);
}

// Makes the pipe and starts the thread, once; false when either cannot be made.
bool StartCleanUpThread()
{
    static const bool blnStarted = []() {
        if (::pipe2(intWake.data(), O_CLOEXEC) != 0) {
            return false;
        }
        // A handler never waits on a full pipe: one byte is enough to wake the thread.
        ::fcntl(intWake[1], F_SETFL, ::fcntl(intWake[1], F_GETFL) | O_NONBLOCK);
        // The thread takes no signal itself until it ends the process.
        sigset_t clsAll;
        sigset_t clsBeforeMask;
        sigfillset(&clsAll);
        ::pthread_sigmask(SIG_BLOCK, &clsAll, &clsBeforeMask);
        bool blnMade = true;
        try {
            std::thread(AwaitEndingSignal).detach();
        } catch (const std::system_error&) {
            blnMade = false;
        }
        ::pthread_sigmask(SIG_SETMASK, &clsBeforeMask, nullptr);
        return blnMade;
    }();
    return blnStarted;
}

}  // namespace

void fncEndSignalsCleanUpFirst(void (*fncCleanUp)())
{
    if (blnSignalTaken != 0 || !StartCleanUpThread()) {
        return;
    }
    fncCleanUpNow.store(fncCleanUp);
    struct sigaction objHandler = {};
    objHandler.sa_handler = OnEndingSignal;
    objHandler.sa_flags = SA_RESTART;
    sigemptyset(&objHandler.sa_mask);
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
        clsTaken[i] = false;
        if (::sigaction(kEndingSignals[i], nullptr, &clsBefore[i]) != 0 ||
            clsBefore[i].sa_handler == SIG_IGN) {
            continue;
        }
        clsTaken[i] = ::sigaction(kEndingSignals[i], &objHandler, nullptr) == 0;
    }
}

void fncEndSignalsAsBefore()
{
    if (blnSignalTaken != 0) {
        return;
    }
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (clsTaken[i]) {
            ::sigaction(kEndingSignals[i], &clsBefore[i], nullptr);
            clsTaken[i] = false;
        }
    }
}
