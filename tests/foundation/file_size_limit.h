#pragma once
// A write failure the system reports for root too: while one of these lives, no file of
// this process may grow past `bytes`, so a longer write fails with "File too large"
// instead of raising the signal that would end the test program. Windows has no such limit:
// there `available` is false and the cases pass over their disk-full step.
#ifdef _WIN32
class FileSizeLimit {
public:
    static constexpr bool available = false;
    explicit FileSizeLimit(unsigned long long /*bytes*/) {}
};
#else
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
public:
    static constexpr bool available = true;

    explicit FileSizeLimit(rlim_t bytes) {
        previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_signal_)(int) = SIG_DFL;
};
#endif
