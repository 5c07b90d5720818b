// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace tolvane {

namespace {

HelpFileContents Refused(const QString& problem) { return {false, {}, problem}; }

QString TooLarge() {
    return QStringLiteral("is larger than %1 MiB").arg(kHelpFileSizeLimit / (1024 * 1024));
}

QString CanonicalFolder(const QString& folder) {
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

#ifdef Q_OS_UNIX

QString CannotRead(int error) {
    return QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// `steps` lead from the folder to the file with no symbolic link on the way
// (they come from the canonical path). Every step is opened from the one
// before it without following links, so a link put in their place after
// the path was resolved is refused, not followed: what is read is what was
// checked.
HelpFileContents ReadBelow(const QString& folder, const QStringList& steps) {
    Descriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) return Refused(CannotRead(errno));
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        Descriptor next(::openat(directory.get(), QFile::encodeName(steps[i]).constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) return Refused(CannotRead(errno));
        directory = std::move(next);
    }
    const QByteArray name = QFile::encodeName(steps.last());
    // Look before opening: a pipe, a device or a socket is never opened.
    struct stat seen {};
    if (::fstatat(directory.get(), name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return Refused(CannotRead(errno));
    if (!S_ISREG(seen.st_mode)) return Refused(QStringLiteral("is not a regular file"));
    if (seen.st_size > kHelpFileSizeLimit) return Refused(TooLarge());
    // O_NONBLOCK: should a pipe take the file's place in between, opening
    // it does not wait for a writer.
    Descriptor file(::openat(directory.get(), name.constData(),
                             O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return Refused(CannotRead(errno));
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) return Refused(CannotRead(errno));
    if (!S_ISREG(opened.st_mode)) return Refused(QStringLiteral("is not a regular file"));

    // Read up to one byte past the limit, to learn whether the file grew
    // beyond it since it was looked at.
    constexpr qsizetype kMost = kHelpFileSizeLimit + 1;
    QByteArray data(std::min<qsizetype>(opened.st_size, kHelpFileSizeLimit) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got == kMost) break;
            data.resize(std::min(2 * got, kMost));
        }
        const ssize_t n =
            ::read(file.get(), data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refused(CannotRead(errno));
        if (n == 0) break;
        got += n;
    }
    if (got > kHelpFileSizeLimit) return Refused(TooLarge());
    data.truncate(got);
    return {true, data, {}};
}

#else

// Elsewhere Qt's own calls, checked before reading.
HelpFileContents ReadBelow(const QString& folder, const QStringList& steps) {
    const QFileInfo info(QDir(folder).filePath(steps.join(QLatin1Char('/'))));
    if (!info.isFile()) return Refused(QStringLiteral("is not a regular file"));
    if (info.size() > kHelpFileSizeLimit) return Refused(TooLarge());
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return Refused(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    QByteArray data = file.read(kHelpFileSizeLimit + 1);
    if (data.size() > kHelpFileSizeLimit) return Refused(TooLarge());
    return {true, data, {}};
}

#endif

}  // namespace

bool IsInsideHelpFolder(const QString& folder, const QString& path) {
    const QString root = CanonicalFolder(folder);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !canonical.isEmpty() && canonical.startsWith(root + QLatin1Char('/'));
}

HelpFileContents ReadHelpFile(const QString& folder, const QString& path) {
    const QString root = CanonicalFolder(folder);
    // Resolving the links looks at the file but does not open it.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return Refused(QStringLiteral("was not found"));
    if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return Refused(QStringLiteral("lies outside the help folder"));
    return ReadBelow(root, canonical.mid(root.size() + 1).split(QLatin1Char('/')));
}

}  // namespace tolvane
