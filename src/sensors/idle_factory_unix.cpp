#include "sensors/idle_time.h"

#include "sensors/idle_time_dbus.h"
#include "sensors/idle_time_x11.h"

#include <QDBusConnection>
#include <QtGlobal>

namespace qz {

namespace {

// Used when no idle measurement exists: reports the user as active, so an idle-time task
// waits instead of firing while someone may be working.
class UnknownIdleTime : public IdleTime {
public:
    std::uint32_t idleSeconds() override { return 0; }
    bool measurable() const override { return false; }
};

// Opens the measurement chosen at start-up when it is first asked for: the X11 one opens a
// display connection of its own, which the window should not wait for to show.
class IdleTimeOnFirstUse : public IdleTime {
public:
    explicit IdleTimeOnFirstUse(bool wayland) : m_wayland(wayland) {}

    std::uint32_t idleSeconds() override { return idle().idleSeconds(); }
    bool measurable() const override { return idle().measurable(); }

private:
    IdleTime& idle() const {
        if (!m_idle)
            m_idle = open();
        return *m_idle;
    }

    std::unique_ptr<IdleTime> open() const {
        std::unique_ptr<IdleTime> idle;
        if (m_wayland) {
            idle = createDBusIdleTime(QDBusConnection::sessionBus());
        } else {
            idle = createX11IdleTime();
            if (!idle)
                idle = createDBusIdleTime(QDBusConnection::sessionBus());
        }
        if (!idle)
            idle = std::make_unique<UnknownIdleTime>();
        return idle;
    }

    const bool m_wayland;
    mutable std::unique_ptr<IdleTime> m_idle;
};

} // namespace

std::unique_ptr<IdleTime> createIdleTime() {
    // Under Wayland the X server (if any) only sees input to X clients, so it would report
    // the user idle while they type elsewhere: ask the compositor's monitor only.
    const bool wayland =
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
        (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("DISPLAY"));
    return std::make_unique<IdleTimeOnFirstUse>(wayland);
}

} // namespace qz
