/*
 * Checks that a lock request really locked the session, and tries other lockers if it did not.
 * confirmSessionLocked looks up the session's object path with a blocking call, then hands the
 * path to a LockSearch. The LockSearch polls logind's LockedHint. If the hint stays false, it asks
 * the desktop's ScreenSaver.Lock on the session bus. If that fails, it runs xdg-screensaver lock
 * and polls the hint again. Each failed step is added to m_tried, and the joined list becomes the
 * error passed to done. An empty string passed to done means the session counts as locked.
 */
#include "power/session_lock.h"

#include "power/logind_names.h"
#include "power/power_reason.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>

namespace qz {

namespace {

using namespace logind;

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kPollMs = 250;
// How long the screen saver and xdg-screensaver may take to answer.
constexpr int kHelperTimeoutMs = 10'000;

// Builds "what: message (name)", with the D-Bus error name in parentheses at the end, the form
// powerReasonOf() reads a name from.
QString dbusFailure(const QString& what, const QDBusError& error) {
    return what + QStringLiteral(": ") + error.message() + QStringLiteral(" (") + error.name() +
           QLatin1Char(')');
}

// One lock's search for something that locks the screen. Lives until it has told done.
class LockSearch : public QObject {
public:
    LockSearch(QDBusConnection systemBus, QString sessionPath, PowerDone done)
        : m_system(std::move(systemBus)), m_sessionPath(std::move(sessionPath)),
          m_done(std::move(done)) {}

    void start() {
        watch([this] {
            // Added first, so every error this search reports begins with these words, which is
            // the first thing powerReasonOf() checks, giving NothingLocked.
            m_tried << QString::fromUtf8(kNothingLockedWords.data(),
                                         static_cast<qsizetype>(kNothingLockedWords.size()));
            askScreenSaver();
        });
    }

private:
    // Reads the hint until it is true (locked) or kLockWatchMs have passed (otherwise).
    void watch(std::function<void()> otherwise) {
        // Stored before the first read, since readHint() calls it once time runs out. Restarting
        // m_watching gives the second watch, after xdg-screensaver, its own full kLockWatchMs.
        m_otherwise = std::move(otherwise);
        m_watching.start();
        readHint();
    }

    void readHint() {
        QDBusMessage msg = QDBusMessage::createMethodCall(kService, m_sessionPath, kProperties,
                                                          QStringLiteral("Get"));
        msg.setArguments({kSession, QStringLiteral("LockedHint")});
        // Parented to this search, so the watcher and its reply handler go when the search is
        // deleted.
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(msg, kQueryTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            // Deleted later, not at once, because this runs inside the watcher's own signal.
            watcher->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *watcher;
            // A hint that cannot be read tells nothing: what was asked is taken at its word.
            if (reply.isError() || reply.value().variant().toBool()) {
                finish({});
            } else if (m_watching.hasExpired(kLockWatchMs)) {
                // Cleared before the call, so the callback can start a new watch that stores its
                // own m_otherwise without overwriting the function that is running.
                std::exchange(m_otherwise, {})();
            } else {
                // Reads again after kPollMs, so the hint is read at most four times a second until
                // the limit.
                QTimer::singleShot(kPollMs, this, &LockSearch::readHint);
            }
        });
    }

    // The desktop's own screen saver, where there is one: its answer is its lock.
    void askScreenSaver() {
        const QDBusMessage msg = QDBusMessage::createMethodCall(
            kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaver,
            QStringLiteral("Lock"));
        auto* watcher = new QDBusPendingCallWatcher(
            QDBusConnection::sessionBus().asyncCall(msg, kHelperTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            watcher->deleteLater();
            // A successful reply ends the search without reading the hint again.
            if (!watcher->isError()) {
                finish({});
                return;
            }
            // Reached on any error reply, including the kHelperTimeoutMs timeout and a session bus
            // with no screen saver.
            m_tried << dbusFailure(kScreenSaver + QStringLiteral(".Lock"), watcher->error());
            runXdgScreensaver();
        });
    }

    // xdg-screensaver ends well even where it only blanks the screen: the session decides.
    void runXdgScreensaver() {
        auto* process = new QProcess(this);
        // All three streams go to the null device, so the helper cannot wait for input or fill a
        // pipe that nothing reads.
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        const QString what = QStringLiteral("xdg-screensaver lock");
        connect(process, &QProcess::errorOccurred, this, [this, what](QProcess::ProcessError e) {
            // Only a failure to start is reported here; other error kinds are not handled by this
            // lambda.
            if (e == QProcess::FailedToStart) {
                m_tried << what + QStringLiteral(": could not be started");
                finish(m_tried.join(QStringLiteral("; ")).toStdString());
            }
        });
        connect(process, &QProcess::finished, this,
                [this, what](int code, QProcess::ExitStatus status) {
                    // The kill at kHelperTimeoutMs ends the process with CrashExit, so 10000 ms is
                    // reported as "stopped after 10 s".
                    if (status != QProcess::NormalExit || code != 0) {
                        m_tried << what + (status == QProcess::NormalExit
                                               ? QStringLiteral(": exit status %1").arg(code)
                                               : QStringLiteral(": crashed, or was stopped after "
                                                                "%1 s")
                                                     .arg(kHelperTimeoutMs / 1000));
                        finish(m_tried.join(QStringLiteral("; ")).toStdString());
                        return;
                    }
                    // The second watch's fallback ends the search with the whole list as its
                    // error.
                    watch([this, what] {
                        m_tried << what + QStringLiteral(": the session's LockedHint stayed false");
                        finish(m_tried.join(QStringLiteral("; ")).toStdString());
                    });
                });
        // The timer is parented to the process, so it cannot fire once the process is deleted
        // along with this search.
        QTimer::singleShot(kHelperTimeoutMs, process, &QProcess::kill);
        process->start(QStringLiteral("xdg-screensaver"), {QStringLiteral("lock")});
    }

    // Guarded by m_done: the first call reports and schedules deletion, and any later call, such
    // as one from a process signal, does nothing.
    void finish(const std::string& error) {
        if (!m_done)
            return;
        // Taken out before the call, so m_done is already empty if done re-enters this search.
        std::exchange(m_done, {})(error);
        deleteLater();
    }

    QDBusConnection m_system;
    QString m_sessionPath;
    PowerDone m_done;
    QElapsedTimer m_watching;
    std::function<void()> m_otherwise;
    QStringList m_tried; // what was asked, and why it did not lock
};

} // namespace

// Blocks the caller for up to kQueryTimeoutMs on GetSession. The LockSearch has no parent and
// deletes itself in finish().
void confirmSessionLocked(QDBusConnection systemBus, const QString& sessionId, PowerDone done) {
    QDBusMessage msg = QDBusMessage::createMethodCall(
        logind::kService, logind::kManagerPath, logind::kManager, QStringLiteral("GetSession"));
    msg.setArguments({sessionId});
    const QDBusReply<QDBusObjectPath> path =
        systemBus.call(msg, QDBus::Block, logind::kQueryTimeoutMs);
    if (!path.isValid()) {
        done({}); // no session to watch: logind's word
        return;
    }
    (new LockSearch(std::move(systemBus), path.value().path(), std::move(done)))->start();
}

} // namespace qz
