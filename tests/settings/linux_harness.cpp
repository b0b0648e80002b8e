/*
 * Builds a throw-away home for the Linux stores: the constructor points HOME and XDG_CONFIG_HOME
 * into a temporary directory before registry() or runAtStartup() can make a store, and the
 * destructor puts both back. The test hooks work on the same INI file and autostart entry
 * directly, through QSettings and QFile, so a scenario can set raw text on disk and check what a
 * store left there. Folders locked by lockFolder are listed and unlocked in the destructor. The
 * free helpers wait, rewrite a file while keeping its times, read the kernel's per-thread read
 * count, and decode an entry's Exec line.
 */
#include "linux_harness.h"

#include "settings/ini_registry.h"
#include "settings/xdg_run_at_startup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz::test {

namespace {

// Opens the folder as a directory, reads its inode flags and writes them back with only the
// immutable bit changed. It returns false if the open or either ioctl fails, for example where the
// filesystem has no such flag or the process lacks the capability to set it. The descriptor is
// closed on every path after a successful open.
bool setImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

// The old values are read in the initializer list, before the body overwrites them, so the
// destructor can restore them.
LinuxHarness::LinuxHarness() : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
    // Both folders are created up front, so the config folder exists before any store looks for
    // its files.
    QDir().mkpath(configDir());
    QDir().mkpath(root() + QStringLiteral("/home"));
    qputenv("HOME", QFile::encodeName(root() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir()));
}

// Each locked folder gets the flag cleared and owner rwx back, whichever way it was locked and
// even if locking failed. QTemporaryDir, a member destroyed after this body, can then delete the
// tree.
LinuxHarness::~LinuxHarness() {
    for (const QString& folder : m_lockedFolders) {
        setImmutable(folder, false);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

std::unique_ptr<Registry> LinuxHarness::registry() {
    return std::make_unique<IniRegistry>();
}

std::unique_ptr<RunAtStartup> LinuxHarness::runAtStartup() {
    return std::make_unique<XdgRunAtStartup>();
}

// Returns nullopt when the file is missing, the copy fails, the key is absent, or the value is not
// a QString, as with the QByteArray that storeOtherType writes.
std::optional<std::string> LinuxHarness::storedText(const std::string& name) {
    if (!QFile::exists(settingsFile()))
        return std::nullopt;
    // Read a copy: QSettings shares one parsed file per path within a process, and that
    // could hold writes that never reached the disk.
    const QString copy = root() + QStringLiteral("/readback-%1.ini").arg(++m_readbacks);
    if (!QFile::copy(settingsFile(), copy))
        return std::nullopt;
    const QSettings settings(copy, QSettings::IniFormat);
    const QVariant value = settings.value(QString::fromStdString(name));
    // A key written as an empty value reads back as an empty QString and yields "", not nullopt.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

void LinuxHarness::storeText(const std::string& name, const std::string& text) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(name), QString::fromStdString(text));
    // sync() flushes the file now, so a store created afterwards reads this text from disk.
    settings.sync();
}

void LinuxHarness::storeOtherType(const std::string& name) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    // A QByteArray is written in QSettings' byte-array form, so the key holds something other than
    // plain text for the store to read.
    settings.setValue(QString::fromStdString(name), QByteArray("1"));
    settings.sync();
}

// The folder is recorded before any attempt, so the destructor undoes even a half-done lock. Root
// is not bound by permission bits, so for euid 0 the immutable flag is used instead of removing
// the owner's write bit.
bool LinuxHarness::lockFolder(const QString& folder) {
    QDir().mkpath(folder);
    m_lockedFolders << folder;
    if (::geteuid() != 0)
        return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return setImmutable(folder, true);
}

bool LinuxHarness::makeReadOnly() {
    // The file itself stays writable: only a writer that replaces it through a temporary
    // file in its folder is refused, so this also shows the store never writes in place.
    return lockFolder(settingsDir());
}

// Returns nullopt when the entry file cannot be opened, which is how a missing entry shows.
// Otherwise it returns the program decoded from the file's Exec line.
std::optional<std::string> LinuxHarness::runEntry() {
    QFile file(entryFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return programOfEntry(QString::fromUtf8(file.readAll()));
}

// The Exec line names /usr/bin/true with an argument, not a path from executablePath. The folder
// is made first so the open can succeed.
void LinuxHarness::storeForeignRunEntry() {
    QDir().mkpath(autostartDir());
    QFile file(entryFile());
    file.open(QIODevice::WriteOnly);
    file.write("[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/true --flag\n");
}

// The file name contains a space, so an entry's Exec line must quote or escape it. For example,
// "Program Files" gives <root>/Program Files/qz scheduler.
std::string LinuxHarness::executablePath(const std::string& folder) {
    return (root() + QLatin1Char('/') + QString::fromStdString(folder) +
            QStringLiteral("/qz scheduler"))
        .toStdString();
}

void waitUntilSettled() {
    // Blocks the calling thread for 1.1 s without running an event loop.
    QThread::msleep(1100);
}

bool rewriteKeepingTimes(const QString& fileName, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(fileName);
    // The times are captured before the write, which would otherwise change them.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return false;
    QFile file(fileName);
    // WriteOnly truncates and writes through the same inode. A short write returns false.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // The first timespec is the access time and the second the modification time. A flags value of
    // 0 follows a symlink to its target.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

qint64 bytesReadByThisThread() {
    // The per-thread file counts bytes read through read-like calls, including reads served from
    // cache. It returns -1 if the file cannot be opened or has no rchar line.
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

std::optional<std::string> programOfEntry(const QString& entryText) {
    QString exec;
    bool found = false;
    // Every Exec= line overwrites the earlier one, so the last such line wins.
    for (const QString& line : entryText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Exec="))) {
            exec = line.mid(5);
            found = true;
        }
    }
    if (!found)
        return std::nullopt;

    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // A lone backslash at the very end is kept literally.
        if (exec[i] != QLatin1Char('\\') || i + 1 == exec.size()) {
            value += exec[i];
            continue;
        }
        const QChar next = exec[++i];
        if (next == QLatin1Char('s'))
            value += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            value += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            value += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            value += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            value += QLatin1Char('\\');
        else
            value += QLatin1Char('\\') + QString(next);
    }
    // Only %% is reduced. Other field codes such as %u stay in the text.
    value.replace(QStringLiteral("%%"), QStringLiteral("%"));

    QString program;
    // For an unquoted value the program is the text up to the first space. For example,
    // "/usr/bin/true --flag" gives "/usr/bin/true".
    if (!value.startsWith(QLatin1Char('"')))
        return value.section(QLatin1Char(' '), 0, 0).toStdString();
    qsizetype i = 1;
    // The loop stops at the first unescaped quote, leaving i on that quote.
    for (; i < value.size() && value[i] != QLatin1Char('"'); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size() &&
            QStringLiteral("\"`$\\").contains(value[i + 1]))
            ++i;
        program += value[i];
    }
    if (i + 1 != value.size()) // unterminated quote or arguments after it
        return std::nullopt;
    return program.toStdString();
}

} // namespace qz::test
