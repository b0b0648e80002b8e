#include "app/process/channel_place.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qz {

namespace {

constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A folder no one but this user can reach or plant things in: a real folder (not a link),
// the user's own, closed to everyone else, and writable. Made when `make` and missing.
bool isPrivateFolder(const QString& folder, bool make) {
    const QByteArray path = QFile::encodeName(folder);
    if (!QDir::isAbsolutePath(folder))
        return false;
    if (make && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0 && ::access(path.constData(), W_OK | X_OK) == 0;
}

bool makePrivateFolder(const QString& folder) {
    if (!folder.isEmpty())
        QDir().mkpath(QFileInfo(folder).path()); // the cache folder may not exist yet
    return isPrivateFolder(folder, true);
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(64 * 1024)) : QString();
}

// The value of the first line of `text` that `value` gives one for, else an empty string.
template <typename Value> QString firstLineValue(const QString& text, Value value) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (const QStringView found = value(line); !found.isEmpty())
            return found.toString();
    }
    return {};
}

// The login session: XDG_SESSION_ID, else the session scope logind put this process in,
// else the user's graphical session (what logind names as the user's display). A desktop
// that starts programs outside any session then still reaches its own session's copy.
QString sessionId() {
    // Plain string work rather than regular expressions: compiling one costs more than the
    // whole look-up, and this runs before the window can show.
    QString id = qEnvironmentVariable("XDG_SESSION_ID");
    if (id.isEmpty()) {
        // The scope's name ends a line: ".../session-<id>.scope", the id free of '/' and '.'.
        id = firstLineValue(readFile(QStringLiteral("/proc/self/cgroup")), [](QStringView line) {
            const QStringView suffix = u".scope";
            const QStringView prefix = u"/session-";
            if (!line.endsWith(suffix))
                return QStringView();
            line.chop(suffix.size());
            const qsizetype start = line.lastIndexOf(prefix);
            if (start < 0 || line.indexOf(u'.', start) >= 0 || line.indexOf(u'/', start + 1) >= 0)
                return QStringView();
            return line.sliced(start + prefix.size());
        });
    }
    if (id.isEmpty()) {
        id = firstLineValue(readFile(QStringLiteral("/run/systemd/users/%1").arg(::getuid())),
                            [](QStringView line) {
                                const QStringView key = u"DISPLAY=";
                                return line.startsWith(key) ? line.sliced(key.size())
                                                            : QStringView();
                            });
    }
    // Part of a file name: nothing but letters, digits and a few marks, and short.
    id.removeIf([](QChar c) {
        return !(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'.' && c != u'-';
    });
    return id.left(32);
}

} // namespace

ChannelPlace channelPlace() {
    const QString session = sessionId();
    const QString base = session.isEmpty() ? QStringLiteral("qzscheduler")
                                           : QStringLiteral("qzscheduler-") + session;
    const QString socket = QLatin1Char('/') + base + QStringLiteral(".socket");
    const struct {
        QString folder;
        bool make;
    } candidates[] = {
        {qEnvironmentVariable("XDG_RUNTIME_DIR"), false},
        {QDir::tempPath() + QStringLiteral("/qzscheduler-%1").arg(::geteuid()), true},
        {QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
             QStringLiteral("/qzscheduler"),
         true},
    };
    for (const auto& [folder, make] : candidates) {
        if (QFile::encodeName(folder + socket).size() > kMaxSocketPath)
            continue;
        if (make ? makePrivateFolder(folder) : isPrivateFolder(folder, false))
            return {folder + socket, folder + QLatin1Char('/') + base + QStringLiteral(".lock")};
    }
    return {};
}

bool restoreChannelFolder(const ChannelPlace& place) {
    return makePrivateFolder(QFileInfo(place.lock).path());
}

} // namespace qz
