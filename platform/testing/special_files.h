// SPDX-License-Identifier: GPL-3.0-or-later
// Names on the local file system that are not plain files, or plain files
// that cannot be written, for the tests of code that must refuse them or
// fail on them: a named pipe, a UNIX socket and a file on a full disk.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace tolvane::testing {

// A named pipe. With no reader, an open for writing that blocks waits for
// ever: should the code under test do that, a reader comes after a grace
// period and drains the pipe, so that the test goes on and fails on its
// checks instead of hanging. With a reader from the start, a non-blocking
// open for writing succeeds, and whatever is written shows in BytesRead().
class NamedPipe {
public:
    enum Reader { NoReader, ReaderWaiting };

    NamedPipe(std::filesystem::path path, Reader reader) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + path_.string() + ": " + std::strerror(errno));
        if (reader == ReaderWaiting) {
            readFd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (readFd_ < 0) throw std::runtime_error("cannot read " + path_.string());
        } else {
            rescuer_ = std::thread([this] { RescueABlockedWriter(); });
        }
    }
    ~NamedPipe() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (rescuer_.joinable()) rescuer_.join();
        if (readFd_ >= 0) ::close(readFd_);
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Name() const { return path_.string(); }
    // Bytes that reached a reader so far.
    std::size_t BytesRead() {
        if (readFd_ >= 0) Drain(readFd_);
        return bytes_;
    }
    // True once the grace period has run out: something waited on the pipe.
    bool Rescued() const { return rescued_; }

private:
    void RescueABlockedWriter() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        rescued_ = true;
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        do {
            lock.unlock();
            Drain(fd);
            lock.lock();
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; }));
        ::close(fd);
    }
    void Drain(int fd) {
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes_ += static_cast<std::size_t>(got);
    }

    std::filesystem::path path_;
    int readFd_ = -1;
    std::atomic<std::size_t> bytes_{0};
    std::atomic<bool> rescued_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread rescuer_;
};

// A UNIX socket bound to a name, listening.
class BoundSocket {
public:
    explicit BoundSocket(std::filesystem::path path) : path_(std::move(path)) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path_.string().size() >= sizeof address.sun_path)
            throw std::runtime_error("cannot make a socket at " + path_.string());
        std::strcpy(address.sun_path, path_.c_str());
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 1) != 0)
            throw std::runtime_error("cannot bind " + path_.string());
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    std::string Name() const { return path_.string(); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// A regular file that takes no byte, as on a full disk: an empty memory file
// sealed against growth, named through /proc/self/fd. Every write that
// reaches it fails.
class FullDiskFile {
public:
    FullDiskFile() {
        fd_ = ::memfd_create("full-disk", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        if (fd_ < 0 || ::fcntl(fd_, F_ADD_SEALS, F_SEAL_GROW) != 0)
            throw std::runtime_error(std::string("memfd: ") + std::strerror(errno));
    }
    ~FullDiskFile() { ::close(fd_); }
    FullDiskFile(const FullDiskFile&) = delete;
    FullDiskFile& operator=(const FullDiskFile&) = delete;
    std::string Name() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
};

}  // namespace tolvane::testing
