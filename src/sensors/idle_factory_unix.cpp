#include "sensors/idle_time.h"

#include "sensors/idle_time_dbus.h"
#include "sensors/idle_time_wayland.h"
#include "sensors/idle_time_x11.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QVariant>
#include <QtGlobal>

#include <string>
#include <utility>

namespace qz {

namespace {

// Used when no idle measurement exists: reports the user as active, so an idle-time task
// waits instead of firing while someone may be working.
class UnknownIdleTime : public IdleTime {
public:
    explicit UnknownIdleTime(std::string why) : m_why(std::move(why)) {}
    std::uint32_t idleSeconds() override { return 0; }
    bool measurable() const override { return false; }
    std::string whyNotMeasurable() const override { return m_why; }

private:
    std::string m_why;
};

constexpr const char* kNoMonitor =
    "no session idle monitor answers (org.gnome.Mutter.IdleMonitor, org.freedesktop.ScreenSaver)";

// Opens the measurement chosen at start-up when it is first asked for: the X11 and Wayland
// ones open a display connection of their own, which the window should not wait for to show.
class IdleTimeOnFirstUse : public IdleTime {
public:
    explicit IdleTimeOnFirstUse(bool wayland) : m_wayland(wayland) {}

    std::uint32_t idleSeconds() override { return idle().idleSeconds(); }
    bool measurable() const override { return idle().measurable(); }
    std::string whyNotMeasurable() const override { return idle().whyNotMeasurable(); }

private:
    IdleTime& idle() const {
        if (!m_idle)
            m_idle = open();
        return *m_idle;
    }

    std::unique_ptr<IdleTime> open() const {
        std::unique_ptr<IdleTime> idle;
        std::string why;
        if (m_wayland) {
            idle = createWaylandIdleTime(why);
        } else {
            idle = createX11IdleTime();
            why = "no X display with the MIT-SCREEN-SAVER extension (DISPLAY)";
        }
        if (!idle)
            idle = createDBusIdleTime(QDBusConnection::sessionBus());
        if (!idle)
            idle = std::make_unique<UnknownIdleTime>(why + "; " + kNoMonitor);
        return idle;
    }

    const bool m_wayland;
    mutable std::unique_ptr<IdleTime> m_idle;
};

} // namespace

std::unique_ptr<IdleTime> createIdleTime() {
    // Under Wayland the X server (if any) only sees input to X clients, so it would report
    // the user idle while they type elsewhere: ask the compositor, then its monitor. The
    // platform is read as a property so that this library needs no Qt GUI module.
    const QCoreApplication* app = QCoreApplication::instance();
    const bool wayland =
        (app && app->property("platformName").toString().startsWith(QLatin1String("wayland"))) ||
        qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
        (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("DISPLAY"));
    return std::make_unique<IdleTimeOnFirstUse>(wayland);
}

} // namespace qz
