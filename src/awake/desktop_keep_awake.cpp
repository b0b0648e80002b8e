#include "awake/desktop_keep_awake.h"

#include "power/logind_names.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QSocketNotifier>

namespace qz {

namespace {

QString wordsOf(const QString& asked, const QDBusError& error) {
    return asked + QStringLiteral(": ") + error.message() + QStringLiteral(" (") + error.name() +
           QLatin1Char(')');
}

// The service is not there, or went away while answering: it is waited for.
bool serviceGone(const QDBusError& error) {
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return true;
    default:
        return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}

const QString kPortalAsked = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kLogindAsked = QStringLiteral("org.freedesktop.login1 Inhibit");
const QString kPortalFailedWords = QStringLiteral(": the desktop did not hold it off");

} // namespace

DesktopKeepAwake::DesktopKeepAwake(BusSource sessionBus, BusSource systemBus, QObject* parent)
    : KeepAwake(parent), m_sessionSource(std::move(sessionBus)),
      m_systemSource(std::move(systemBus)) {
    m_retake.setSingleShot(true);
    m_retake.setInterval(kRetakeDelayMs);
    connect(&m_retake, &QTimer::timeout, this, [this] {
        if (m_wanted && !m_sleeping && m_means == Means::None)
            take(Attempt::Again);
    });
}

DesktopKeepAwake::~DesktopKeepAwake() {
    release();
}

QDBusConnection& DesktopKeepAwake::session() {
    if (!m_session)
        m_session = m_sessionSource();
    return *m_session;
}

QDBusConnection& DesktopKeepAwake::system() {
    if (!m_system)
        m_system = m_systemSource();
    return *m_system;
}

void DesktopKeepAwake::hold(const QString& who, const QString& why) {
    m_who = who;
    m_why = why;
    if (m_wanted)
        return;
    m_wanted = true;
    watchServices();
    take(Attempt::Asked);
}

void DesktopKeepAwake::release() {
    if (!m_wanted)
        return;
    m_wanted = false;
    m_sleeping = false;
    m_taking = false;
    ++m_token;
    m_retake.stop();
    drop();
}

void DesktopKeepAwake::watchServices() {
    if (m_watching)
        return;
    m_watching = true;
    // Owner changes only: a restarted service has forgotten the lock.
    m_portalWatch = new QDBusServiceWatcher(portal::kService, session(),
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_portalWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { onPortalOwner(owner); });
    m_logindWatch = new QDBusServiceWatcher(logind::kService, system(),
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_logindWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { onLogindOwner(owner); });
    system().connect(logind::kService, logind::kManagerPath, logind::kManager,
                     QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
}

void DesktopKeepAwake::take(Attempt kind) {
    m_retake.stop();
    drop();
    m_taking = true;
    m_kind = kind;
    takeFromPortal(++m_token, kind);
}

void DesktopKeepAwake::takeFromPortal(quint64 token, Attempt kind) {
    QDBusConnection& bus = session();
    if (!bus.isConnected()) {
        takeFromLogind(token, kind, kPortalAsked + QStringLiteral(": no session bus"));
        return;
    }
    // The request's path follows from the connection's name and this token: its Response is
    // heard from before the portal answers, as a backend may fail at once.
    const QString handleToken = QStringLiteral("qz_keep_awake_%1").arg(token);
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    watchPortalRequest(QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                       QLatin1Char('/') + handleToken);
    m_portalFailed = false;

    QDBusMessage msg = QDBusMessage::createMethodCall(portal::kService, portal::kPath,
                                                      portal::kInhibit, QStringLiteral("Inhibit"));
    // No parent window; the reason goes to whoever the desktop shows it to.
    msg.setArguments({QString(), QVariant::fromValue(portal::kSuspendFlag),
                      QVariantMap{{QStringLiteral("reason"), m_why},
                                  {QStringLiteral("handle_token"), handleToken}}});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kPortalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, token, kind] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        const bool current = token == m_token;
        if (reply.isError()) {
            if (current) {
                watchPortalRequest({});
                takeFromLogind(token, kind, wordsOf(kPortalAsked, reply.error()));
            }
            return;
        }
        const QString owner = reply.reply().service();
        const QString handle = reply.value().path();
        if (!current) {
            closePortalRequest(owner, handle);
            return;
        }
        if (m_portalFailed) {
            watchPortalRequest({});
            closePortalRequest(owner, handle);
            takeFromLogind(token, kind, kPortalAsked + kPortalFailedWords);
            return;
        }
        // A portal older than request tokens chose a path of its own.
        if (handle != m_portalRequest)
            watchPortalRequest(handle);
        m_taking = false;
        m_portalOwner = owner;
        m_portalHandle = handle;
        setMeans(Means::Desktop);
    });
}

void DesktopKeepAwake::watchPortalRequest(const QString& path) {
    if (path == m_portalRequest)
        return;
    const QString response = QStringLiteral("Response");
    const char* slot = SLOT(onPortalResponse(uint, QVariantMap));
    // Any sender: the path is this connection's own, and naming the portal would cost a
    // blocking look-up of its owner.
    if (!m_portalRequest.isEmpty())
        session().disconnect(QString(), m_portalRequest, portal::kRequest, response, this, slot);
    m_portalRequest = path;
    if (!path.isEmpty())
        session().connect(QString(), path, portal::kRequest, response, this, slot);
}

void DesktopKeepAwake::onPortalResponse(uint response, const QVariantMap&) {
    // 0: the desktop holds the inhibition; else its backend failed to.
    if (response == 0 || !m_wanted)
        return;
    if (m_means == Means::Desktop) {
        watchPortalRequest({});
        m_portalHandle.clear();
        m_portalOwner.clear();
        setMeans(Means::None);
        m_taking = true;
        takeFromLogind(m_token, m_kind, kPortalAsked + kPortalFailedWords);
    } else if (m_taking) {
        m_portalFailed = true; // heard before the portal's answer
    }
}

void DesktopKeepAwake::takeFromLogind(quint64 token, Attempt kind, const QString& portalWords) {
    QDBusConnection& bus = system();
    if (!bus.isConnected()) {
        failed(kind,
               portalWords + QStringLiteral("; ") + kLogindAsked +
                   QStringLiteral(": no system bus"),
               true);
        return;
    }
    if (!(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        failed(kind,
               portalWords + QStringLiteral("; ") + kLogindAsked +
                   QStringLiteral(": the bus passes no file descriptors"),
               false);
        return;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(logind::kService, logind::kManagerPath,
                                                      logind::kManager, QStringLiteral("Inhibit"));
    // A delay lock: a block lock would also stop the user's own suspend.
    msg.setArguments({QStringLiteral("sleep"), m_who, m_why, QStringLiteral("delay")});
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kLogindTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, token, kind, portalWords] {
                watcher->deleteLater();
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
                if (token != m_token)
                    return; // the lock closes with the reply
                if (reply.isError()) {
                    failed(kind,
                           portalWords + QStringLiteral("; ") +
                               wordsOf(kLogindAsked, reply.error()),
                           serviceGone(reply.error()));
                    return;
                }
                if (!reply.value().isValid()) {
                    failed(kind,
                           portalWords + QStringLiteral("; ") + kLogindAsked +
                               QStringLiteral(": no lock came back"),
                           false);
                    return;
                }
                m_taking = false;
                // A lock granted as the sleep starts would hold the sleep up: taken on waking.
                if (!m_sleeping)
                    keepLock(reply.value(), reply.reply().service());
            });
}

void DesktopKeepAwake::failed(Attempt kind, const QString& words, bool gone) {
    m_taking = false;
    setMeans(Means::None);
    if (kind == Attempt::Again && gone)
        return;
    // Never from inside hold(): the caller hears of it once hold() has returned.
    QTimer::singleShot(0, this, [this, words, token = m_token] {
        if (token == m_token && m_wanted)
            emit refused(words);
    });
}

void DesktopKeepAwake::keepLock(const QDBusUnixFileDescriptor& lock, const QString& owner) {
    m_lock = lock;
    m_lockOwner = owner;
    // The lock is the write end of a pipe whose other end logind holds: it reports an error
    // condition (seen as readable) once logind has let go of that end.
    m_lockWatch = std::make_unique<QSocketNotifier>(m_lock.fileDescriptor(), QSocketNotifier::Read);
    connect(m_lockWatch.get(), &QSocketNotifier::activated, this, [this] { lockBroken(); });
    setMeans(Means::SleepDelay);
}

void DesktopKeepAwake::lockBroken() {
    drop();
    if (m_wanted)
        m_retake.start();
}

void DesktopKeepAwake::drop() {
    m_lockWatch.reset();
    m_lock = QDBusUnixFileDescriptor();
    m_lockOwner.clear();
    watchPortalRequest({});
    if (!m_portalHandle.isEmpty()) {
        closePortalRequest(m_portalOwner, m_portalHandle);
        m_portalHandle.clear();
        m_portalOwner.clear();
    }
    setMeans(Means::None);
}

void DesktopKeepAwake::closePortalRequest(const QString& owner, const QString& handle) {
    // To the portal that granted it: a portal started since knows nothing of it.
    QDBusMessage msg =
        QDBusMessage::createMethodCall(owner.isEmpty() ? portal::kService : owner, handle,
                                       portal::kRequest, QStringLiteral("Close"));
    session().send(msg);
}

void DesktopKeepAwake::onPortalOwner(const QString& owner) {
    if (!m_wanted)
        return;
    if (m_means == Means::Desktop && owner != m_portalOwner) {
        // The inhibition went with the portal: a new portal, or logind, is asked.
        m_portalHandle.clear();
        take(Attempt::Again);
    } else if (m_means == Means::None && !m_taking && !owner.isEmpty()) {
        take(Attempt::Again);
    }
}

void DesktopKeepAwake::onLogindOwner(const QString& owner) {
    if (!m_wanted || m_means == Means::Desktop)
        return;
    if (m_means == Means::SleepDelay && owner == m_lockOwner)
        return;
    // A restarted logind sends no PrepareForSleep(false) for a sleep it did not see end.
    m_sleeping = false;
    if (owner.isEmpty()) {
        // Taken again when logind is back; an attempt under way goes on.
        if (m_means == Means::SleepDelay)
            drop();
        return;
    }
    take(Attempt::Again);
}

void DesktopKeepAwake::onPrepareForSleep(bool start) {
    if (!m_wanted)
        return;
    if (start) {
        m_sleeping = true;
        emit aboutToSleep();
        // Let go once the handlers' messages are on their way: logind waits for every delay
        // lock before the sleep, up to its limit.
        if (m_means == Means::SleepDelay) {
            QTimer::singleShot(0, this, [this, token = m_token] {
                if (token == m_token && m_sleeping && m_means == Means::SleepDelay)
                    drop();
            });
        }
        return;
    }
    if (!m_sleeping)
        return;
    m_sleeping = false;
    if (m_means == Means::None)
        take(Attempt::Again);
}

void DesktopKeepAwake::setMeans(Means means) {
    if (means == m_means)
        return;
    m_means = means;
    emit meansChanged(means);
}

} // namespace qz
