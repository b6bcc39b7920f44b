#include "platform/EndingSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <thread>

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe through which the handler wakes the clean-up thread: read end, write end.
std::array<int, 2> intWake = {-1, -1};
std::atomic<void (*)()> fncCleanUpNow{nullptr};

// The actions of the signals before they were taken over, and which were.
std::array<struct sigaction, kEndingSignals.size()> clsBefore = {};
std::array<bool, kEndingSignals.size()> clsTaken = {};

// 0 until the first signal is taken; from then on the time of the last sign that the clean-up
// moves on: the first signal, then each step it reports (fncEndSignalsCleanUpMovesOn). In
// nanoseconds of the monotonic clock. The handler reads and writes it, so it must never take a
// lock.
std::atomic<std::int64_t> intLastMove{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

// How long the clean-up may stand still before a further signal ends the process at once.
constexpr std::int64_t kStandstill = 1'000'000'000;

std::atomic<EndSignalsHook> fncTakenOverHook{nullptr};

// Now, in nanoseconds of the monotonic clock; never 0. Safe in a signal handler.
std::int64_t Now()
{
    struct timespec objNow = {};
    ::clock_gettime(CLOCK_MONOTONIC, &objNow);
    return std::max<std::int64_t>(std::int64_t{objNow.tv_sec} * 1'000'000'000 + objNow.tv_nsec, 1);
}

// Ends the process by intSignal, as its default action does, whatever the calling thread blocks.
// Safe in a signal handler.
[[noreturn]] void EndBy(int intSignal)
{
    struct sigaction objDefault = {};
    objDefault.sa_handler = SIG_DFL;
    sigemptyset(&objDefault.sa_mask);
    ::sigaction(intSignal, &objDefault, nullptr);
    // Sent to this thread, the signal waits while the thread blocks it (in its own handler, say),
    // and its default action ends the whole process once it is let through.
    ::raise(intSignal);
    sigset_t clsSignal;
    sigemptyset(&clsSignal);
    sigaddset(&clsSignal, intSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &clsSignal, nullptr);
    ::_exit(128 + intSignal);
}

// Runs in the signal handler, with all the ending signals blocked on its thread: only what is
// safe there. Another thread may run it at the same time for another signal: the first to note
// its time is the first signal.
void OnEndingSignal(int intSignal)
{
    const int intSavedError = errno;
    const std::int64_t intNow = Now();
    std::int64_t intLast = 0;
    if (intLastMove.compare_exchange_strong(intLast, intNow)) {
        const auto chrSignal = static_cast<unsigned char>(intSignal);
        const ssize_t intIgnored = ::write(intWake[1], &chrSignal, 1);
        static_cast<void>(intIgnored);
    } else if (intNow - intLast > kStandstill) {
        // The clean-up waits for something that does not come.
        EndBy(intSignal);
    }
    // Otherwise the clean-up moves on, and ends the process by the first signal.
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
    if (void (*fncCleanUp)() = fncCleanUpNow.load(); fncCleanUp != nullptr) {
        fncCleanUp();
    }
    EndBy(chrSignal);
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
    if (intLastMove.load() != 0 || !StartCleanUpThread()) {
        return;
    }
    fncCleanUpNow.store(fncCleanUp);
    struct sigaction objHandler = {};
    objHandler.sa_handler = OnEndingSignal;
    objHandler.sa_flags = SA_RESTART;
    // One handler at a time on a thread: a second signal waits until the first is taken.
    sigemptyset(&objHandler.sa_mask);
    for (const int intEnding : kEndingSignals) {
        sigaddset(&objHandler.sa_mask, intEnding);
    }
    // A signal taken on the way changes nothing here: the signals after it are taken over all the
    // same, so that a further one is the same request.
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
        clsTaken[i] = false;
        if (::sigaction(kEndingSignals[i], nullptr, &clsBefore[i]) != 0 ||
            clsBefore[i].sa_handler == SIG_IGN) {
            continue;
        }
        clsTaken[i] = ::sigaction(kEndingSignals[i], &objHandler, nullptr) == 0;
        if (const EndSignalsHook fncHook = fncTakenOverHook.load();
            clsTaken[i] && fncHook != nullptr) {
            fncHook(kEndingSignals[i]);
        }
    }
}

void fncEndSignalsAsBefore()
{
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
        // A signal taken on the way is the request: the signals still taken over stay so.
        if (intLastMove.load() != 0) {
            return;
        }
        if (clsTaken[i]) {
            ::sigaction(kEndingSignals[i], &clsBefore[i], nullptr);
            clsTaken[i] = false;
        }
    }
}

void fncEndSignalsCleanUpMovesOn()
{
    if (intLastMove.load() != 0) {
        intLastMove.store(Now());
    }
}

EndSignalsHook fncEndSignalsSetTakenOverHook(EndSignalsHook fncHook)
{
    return fncTakenOverHook.exchange(fncHook);
}
