/*
 * Builds FileIdentity values from stat, lstat or fstat results, keeping only regular files, and
 * compares them field by field with times to the nanosecond. settledBefore judges whether a
 * recorded state is old enough that any later change must alter it, measured against a
 * currentWallTime reading taken before the read.
 */
#include "settings/file_identity.h"

#include <QFile>

#include <sys/stat.h>

namespace qz {

namespace {

std::optional<FileIdentity> identityOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
    return id;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool atLeastASecondBefore(const timespec& time, const timespec& moment) {
    return time.tv_sec < moment.tv_sec - 1 ||
           (time.tv_sec == moment.tv_sec - 1 && time.tv_nsec <= moment.tv_nsec);
}

} // namespace

std::optional<FileIdentity> FileIdentity::ofPath(const QString& path, bool followLinks) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // followLinks picks stat, which looks through a symlink, over lstat, which describes the link
    // itself and so fails the regular-file check.
    const int result = followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    return result == 0 ? identityOf(st) : std::nullopt;
}

std::optional<FileIdentity> FileIdentity::ofOpenFile(int descriptor) {
    struct stat st {};
    return ::fstat(descriptor, &st) == 0 ? identityOf(st) : std::nullopt;
}

bool FileIdentity::settledBefore(const timespec& readStarted) const {
    // A change time without nanoseconds comes from a file system that keeps whole seconds
    // (or coarser): nothing there is proof.
    return changed.tv_nsec != 0 && atLeastASecondBefore(changed, readStarted) &&
           atLeastASecondBefore(modified, readStarted);
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

// CLOCK_REALTIME, the clock file times are stamped from, so it compares directly with modified and
// changed.
timespec currentWallTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace qz
