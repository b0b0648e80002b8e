#pragma once

#include <QString>

#include <ctime>
#include <optional>
#include <sys/types.h>

namespace qz {

// One state of a regular file, told apart from any other without reading it: which file it
// is (device, inode), its size and its last write and last change with nanoseconds. Every
// write, every replacement and every change of owner or permissions moves the change time,
// which only the kernel sets.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    // nullopt when there is no regular file there (or it cannot be looked at). followLinks
    // false: a symlink at path is no regular file.
    static std::optional<FileIdentity> ofPath(const QString& path, bool followLinks);
    static std::optional<FileIdentity> ofOpenFile(int descriptor);

    // Whether a later change of the file is sure to change this identity. A file-system clock
    // ticks coarsely (milliseconds, whole seconds on some file systems), so a write just after
    // the file was read could carry the very times seen: only times with sub-second
    // resolution that lie a second or more before the read began (readStarted, from
    // currentWallTime()) are proof.
    bool settledBefore(const timespec& readStarted) const;

    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

// The wall clock the file-system times are taken from.
timespec currentWallTime();

} // namespace qz
