#pragma once

#include <sys/resource.h>

#include <csignal>

// Holds the process to a file-size limit while it lives, as a full disk or a quota would: every
// write that would make a file longer than intBytes fails with EFBIG ("File too large") instead of
// raising SIGXFSZ, which is ignored meanwhile. The limit and the signal's handler before are put
// back when it goes. Every process, root's too, is held to it.
class ScopedFileSizeLimit
{
  public:
    explicit ScopedFileSizeLimit(rlim_t intBytes)
    {
        getrlimit(RLIMIT_FSIZE, &objBefore);
        fncHandlerBefore = std::signal(SIGXFSZ, SIG_IGN);
        rlimit objLimit = objBefore;
        objLimit.rlim_cur = intBytes;
        setrlimit(RLIMIT_FSIZE, &objLimit);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &objBefore);
        std::signal(SIGXFSZ, fncHandlerBefore);
    }

    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    rlimit objBefore{};
    void (*fncHandlerBefore)(int) = SIG_DFL;
};
