#pragma once
// The shape of every kill test: a forked child works until it is killed at
// a random moment, telling the test over a pipe how far it has come, one
// 64-bit number at a time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <functional>

namespace pg::test {

class KilledChild {
  public:
    // Forks; the child runs `work` with the pipe's writing end, never to
    // return from it.
    explicit KilledChild(const std::function<void(int reportFd)>& work) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            work(fds[1]);
            ::_exit(7);
        }
        ::close(fds[1]);
        if (pid_ > 0)
            fd_ = fds[0];
        else
            ::close(fds[0]);
    }
    ~KilledChild() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool Started() const { return fd_ >= 0; }

    // Waits for the next report; false once the child is gone and all it
    // sent is read.
    bool Next(std::uint64_t& value) {
        ssize_t n;
        do n = ::read(fd_, &value, sizeof value);
        while (n < 0 && errno == EINTR);
        if (n > 0 && n != static_cast<ssize_t>(sizeof value)) ADD_FAILURE() << "a report cut short";
        return n == static_cast<ssize_t>(sizeof value);
    }

    // Kills it after `micros` and says whether the kill is what ended it
    // (not an exit of its own before).
    bool KillAfter(long micros) {
        const timespec delay{micros / 1'000'000, (micros % 1'000'000) * 1000};
        ::nanosleep(&delay, nullptr);
        ::kill(pid_, SIGKILL);
        reaped_ = ::waitpid(pid_, &status_, 0) == pid_;
        return reaped_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }
    int Status() const { return status_; }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace pg::test
