#include "settings/ini_registry.h"

#include "settings/file_identity.h"
#include "settings/settings_keys.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qz {

enum class IniState { Ok, Corrupt, Unreadable, Failed };

// What one parse of the file found. Each parse reads a private snapshot of the file afresh:
// QSettings shares one parse per path within a process and reports a format error only to
// the first object that parsed it, so a second open would take a corrupt file for a good one
// and a save would then rewrite it from the fragments it understood.
struct IniParse {
    IniState state = IniState::Failed;
    QHash<QString, QVariant> values;
    // The state of the file the values were read from, set only when it proves them current
    // for as long as the file keeps it.
    std::optional<FileIdentity> identity;

    bool current(const QString& fileName) const {
        return identity && FileIdentity::ofPath(fileName, true) == identity;
    }
};

// The parse the next open may take over.
struct IniParseCache {
    QString fileName;
    std::shared_ptr<const IniParse> parse;
};

namespace {

std::shared_ptr<const IniParse> parseFile(const QString& fileName) {
    auto parse = std::make_shared<IniParse>();
    const timespec started = currentWallTime();
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink()) {
        parse->state = IniState::Ok; // a missing file is an empty key
        return parse;
    }
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        parse->state = IniState::Unreadable;
        return parse;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        parse->state = IniState::Unreadable;
        return parse;
    }
    std::optional<FileIdentity> identity = FileIdentity::ofOpenFile(file.handle());
    file.close();

    QTemporaryFile snapshot;
    std::unique_ptr<QSettings> reader;
    if (snapshot.open() && snapshot.write(bytes) == bytes.size() && snapshot.flush()) {
        snapshot.close();
        reader = std::make_unique<QSettings>(snapshot.fileName(), QSettings::IniFormat);
    } else {
        // No temporary folder: the file itself, trusting a format error seen by the first
        // reader only, and a parse that may be older than what was read.
        reader = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
        identity.reset();
    }
    switch (reader->status()) {
    case QSettings::NoError:
        parse->state = IniState::Ok;
        break;
    case QSettings::FormatError:
        parse->state = IniState::Corrupt;
        break;
    case QSettings::AccessError:
        parse->state = IniState::Unreadable;
        return parse;
    }
    // The reader parsed it all when it was made; the values outlive it and the snapshot.
    for (const QString& key : reader->allKeys())
        parse->values.insert(key, reader->value(key));
    if (identity && identity->settledBefore(started))
        parse->identity = identity;
    return parse;
}

// One open of the settings file.
class IniKey : public RegistryKey {
public:
    IniKey(QString fileName, std::shared_ptr<IniParseCache> cache)
        : m_fileName(std::move(fileName)), m_cache(std::move(cache)) {
        if (m_cache->parse && m_cache->fileName == m_fileName &&
            m_cache->parse->current(m_fileName)) {
            m_parse = m_cache->parse;
        } else {
            m_parse = parseFile(m_fileName);
            m_cache->fileName = m_fileName;
            m_cache->parse = m_parse->identity ? m_parse : nullptr;
        }
        m_state = m_parse->state;
    }

    RegistryRead read(std::string_view name) override {
        if (m_state != IniState::Ok)
            return {RegistryReadStatus::AccessFailure, {}};
        const QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const auto found = m_parse->values.constFind(key);
        if (found == m_parse->values.cend())
            return {RegistryReadStatus::Missing, {}};
        const QVariant& value = *found;
        if (value.typeId() != QMetaType::QString)
            return {RegistryReadStatus::OtherType, {}};
        QString text = value.toString();
        // Same as a registry text: it ends at the first NUL.
        if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
            text.truncate(nul);
        return {RegistryReadStatus::Text, text.toStdString()};
    }

    bool writeText(std::string_view name, std::string_view text) override {
        return writeTexts({{name, std::string(text)}});
    }

    // One replacement of the file for the whole record, so a kill or a full disk never
    // leaves half of a save behind.
    bool writeTexts(const std::vector<NamedText>& values) override {
        // A save that repeats a file still as it was parsed needs no writer, whose own parse
        // of the file would cost a read.
        if (!m_writer && m_state == IniState::Ok && holds(values) && m_parse->current(m_fileName))
            return true;
        if (!prepareWrite())
            return false;
        bool changed = false;
        for (const NamedText& v : values) {
            const QString key = QString::fromUtf8(v.name.data(), qsizetype(v.name.size()));
            const QString value = QString::fromStdString(v.text);
            // A value the file already holds is not written again: every write replaces
            // the whole file and waits for the disk, and most saves repeat what is stored.
            const QVariant stored = m_writer->value(key);
            if (stored.typeId() == QMetaType::QString && stored.toString() == value)
                continue;
            m_writer->setValue(key, value);
            changed = true;
        }
        return !changed || commit();
    }

    bool deleteValue(std::string_view name) override {
        if (!prepareWrite())
            return false;
        m_writer->remove(QString::fromUtf8(name.data(), qsizetype(name.size())));
        return commit();
    }

private:
    bool holds(const std::vector<NamedText>& values) const {
        for (const NamedText& v : values) {
            const auto found = m_parse->values.constFind(
                QString::fromUtf8(v.name.data(), qsizetype(v.name.size())));
            if (found == m_parse->values.cend() || found->typeId() != QMetaType::QString ||
                found->toString() != QString::fromStdString(v.text))
                return false;
        }
        return true;
    }

    bool prepareWrite() {
        switch (m_state) {
        case IniState::Ok:
            break;
        case IniState::Corrupt:
            // Keep the unparseable file beside the new one rather than overwrite it.
            m_cache->parse.reset();
            if (!moveCorruptFileAside()) {
                m_state = IniState::Failed;
                return false;
            }
            m_state = IniState::Ok;
            break;
        case IniState::Unreadable: // replacing it would lose whatever it holds
        case IniState::Failed:
            return false;
        }
        if (!m_writer) {
            removeAbandonedLock();
            m_writer = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
            // Never a half-written settings file: a sync that cannot go through a temporary
            // file in the same folder fails instead of writing in place.
            m_writer->setAtomicSyncRequired(true);
            // The file was judged by the fresh parse of its snapshot. The writer's own parse
            // may still see a format error (a line cut short), which the next open would no
            // longer report; that file is rewritten from what was read, not refused once.
            if (m_writer->status() == QSettings::AccessError) {
                m_state = IniState::Failed;
                return false;
            }
        }
        return true;
    }

    // A save killed between creating the lock file and writing its owner into it leaves an
    // empty lock, which the next save would wait on for half a minute before taking it as
    // stale; at start-up that would freeze the window. A live owner fills its lock at once,
    // so an empty one that has aged a little is abandoned.
    void removeAbandonedLock() const {
        const QFileInfo lock(m_fileName + QStringLiteral(".lock"));
        if (lock.isFile() && lock.size() == 0 &&
            lock.lastModified().msecsTo(QDateTime::currentDateTime()) > 2000)
            QFile::remove(lock.filePath());
    }

    bool moveCorruptFileAside() {
        const QString base = m_fileName + QStringLiteral(".corrupt");
        for (int n = 1; n < 1000; ++n) {
            const QString target = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
            if (QFileInfo::exists(target))
                continue;
            return QFile::rename(m_fileName, target);
        }
        return false;
    }

    bool commit() {
        m_cache->parse.reset();
        m_writer->sync();
        // A format error is the parse's (see prepareWrite); only an access error is the write's.
        if (m_writer->status() == QSettings::AccessError) {
            m_state = IniState::Failed;
            return false;
        }
        return true;
    }

    QString m_fileName;
    std::shared_ptr<IniParseCache> m_cache;
    std::shared_ptr<const IniParse> m_parse;
    IniState m_state = IniState::Failed;
    std::unique_ptr<QSettings> m_writer;
};

} // namespace

IniRegistry::IniRegistry() : m_cache(std::make_shared<IniParseCache>()) {}

IniRegistry::IniRegistry(QString fileName)
    : m_fileName(std::move(fileName)), m_cache(std::make_shared<IniParseCache>()) {}

IniRegistry::~IniRegistry() = default;

QString IniRegistry::userFileName() {
    // QSettings' own user path for IniFormat on this platform, looked up at every call.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/QZ Software/QZScheduler.ini");
}

std::unique_ptr<RegistryKey> IniRegistry::openKey(const std::vector<std::string>& levels) {
    if (levels != settings_keys::kSettingsKeyLevels)
        return nullptr;
    return std::make_unique<IniKey>(m_fileName.isEmpty() ? userFileName() : m_fileName, m_cache);
}

} // namespace qz
