#pragma once

#include "awake/keep_awake.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QDBusError;
class QDBusServiceWatcher;
class QSocketNotifier;

namespace qz {

namespace portal {
inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
inline const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// Inhibit's flags: 1 logout, 2 user switch, 4 suspend, 8 idle. Suspend only: the session
// must still become idle.
inline constexpr uint kSuspendFlag = 4;
} // namespace portal

// Linux: the desktop portal's Inhibit (suspend only) on the session bus where a portal answers
// and does not then report that its request failed (a Response other than 0), else a logind
// "sleep" delay lock on the system bus. A delay lock cannot stop the desktop from suspending;
// it lets the program hear of the sleep (aboutToSleep) before it starts. It is let go as the
// sleep starts, so that the sleep is not held up, and taken again on waking.
//
// Every call is asynchronous. A lock that goes away while held (the portal or logind restarts,
// logind closes the lock's pipe) is taken again: at once when the service has a new owner, a
// moment later when only the pipe broke.
class DesktopKeepAwake : public KeepAwake {
    Q_OBJECT
public:
    using BusSource = std::function<QDBusConnection()>;

    static constexpr int kPortalTimeoutMs = 10'000;
    static constexpr int kLogindTimeoutMs = 10'000;
    static constexpr int kRetakeDelayMs = 1'000;

    // The buses are connected to on the first hold().
    DesktopKeepAwake(BusSource sessionBus, BusSource systemBus, QObject* parent = nullptr);
    ~DesktopKeepAwake() override;

    void hold(const QString& who, const QString& why) override;
    void release() override;
    bool held() const override { return m_wanted; }
    Means means() const override { return m_means; }
    // Waking the computer at a time needs rights an ordinary user does not have here.
    void setWakeAt(const QDateTime&) override {}

private slots:
    void onPrepareForSleep(bool start);
    void onPortalResponse(uint response, const QVariantMap& results);

private:
    // Asked: hold() asked for it; a refusal is reported. Again: taken again after a loss; a
    // service that is gone is waited for without a word.
    enum class Attempt { Asked, Again };

    void take(Attempt kind);
    void takeFromPortal(quint64 token, Attempt kind);
    void takeFromLogind(quint64 token, Attempt kind, const QString& portalWords);
    void failed(Attempt kind, const QString& words, bool serviceGone);
    void keepLock(const QDBusUnixFileDescriptor& lock, const QString& owner);
    void lockBroken();
    void drop();
    void closePortalRequest(const QString& owner, const QString& handle);
    // Listens to the Response of the portal request at path (none for empty).
    void watchPortalRequest(const QString& path);
    void onPortalOwner(const QString& owner);
    void onLogindOwner(const QString& owner);
    void watchServices();
    void setMeans(Means means);
    QDBusConnection& session();
    QDBusConnection& system();

    BusSource m_sessionSource;
    BusSource m_systemSource;
    std::optional<QDBusConnection> m_session;
    std::optional<QDBusConnection> m_system;

    bool m_wanted = false;
    QString m_who;
    QString m_why;
    Means m_means = Means::None;
    // Each attempt's number: an answer to an older one is let go.
    quint64 m_token = 0;
    Attempt m_kind = Attempt::Asked;
    bool m_taking = false;
    // Between PrepareForSleep(true) and (false).
    bool m_sleeping = false;

    QString m_portalOwner;
    QString m_portalHandle;
    QString m_portalRequest; // whose Response is listened to
    bool m_portalFailed = false;
    QDBusUnixFileDescriptor m_lock;
    QString m_lockOwner;
    std::unique_ptr<QSocketNotifier> m_lockWatch;

    bool m_watching = false;
    QDBusServiceWatcher* m_portalWatch = nullptr;
    QDBusServiceWatcher* m_logindWatch = nullptr;
    QTimer m_retake;
};

} // namespace qz
