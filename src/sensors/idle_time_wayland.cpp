#include "sensors/idle_time_wayland.h"

#include "sensors/idle_from_notices.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <poll.h>

namespace qz {

namespace {

// Short, so that the count lags the user by about a second at most: the task's streak only
// asks whether the user was idle for a whole second at each tick.
constexpr std::uint32_t kNoticeTimeoutMs = 1000;

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Globals {
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    org_kde_kwin_idle* kwinIdle = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/) {
    auto* g = static_cast<Globals*>(data);
    // Version 1 of each is all the program uses; the first seat is the user's.
    if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0) {
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (!g->notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
        g->notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    } else if (!g->kwinIdle && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
        g->kwinIdle = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

// The compositor is asked when an idle task is armed, from the window's thread: a compositor
// that does not answer must not hang the window.
constexpr int kAnswerTimeoutMs = 2000;

void onDone(void* data, wl_callback*, std::uint32_t) {
    *static_cast<bool*>(data) = true;
}

constexpr wl_callback_listener kDoneListener = {onDone};

// wl_display_roundtrip with a time limit: true once the compositor has answered everything
// sent before it.
bool roundtripWithin(wl_display* display, int timeoutMs) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kDoneListener, &done);
    const std::int64_t deadline = nowMs() + timeoutMs;
    bool ok = true;
    while (!done && ok) {
        if (wl_display_dispatch_pending(display) < 0 || wl_display_flush(display) < 0) {
            ok = false;
        } else if (done) {
            break;
        } else if (wl_display_prepare_read(display) == 0) {
            pollfd pfd{wl_display_get_fd(display), POLLIN, 0};
            const std::int64_t left = deadline - nowMs();
            const int ready = left > 0 ? ::poll(&pfd, 1, static_cast<int>(left)) : 0;
            if (ready > 0) {
                ok = wl_display_read_events(display) >= 0;
            } else {
                wl_display_cancel_read(display);
                ok = ready < 0 && errno == EINTR;
            }
        }
    }
    wl_callback_destroy(sync);
    return done;
}

class WaylandIdleTime : public IdleTime {
public:
    WaylandIdleTime(wl_display* display, Globals globals)
        : m_display(display), m_globals(globals), m_notices(kNoticeTimeoutMs),
          m_readable(wl_display_get_fd(display), QSocketNotifier::Read) {
        // The newer protocol where both are offered; the older one where only it is.
        if (m_globals.notifier) {
            m_notification = ext_idle_notifier_v1_get_idle_notification(
                m_globals.notifier, kNoticeTimeoutMs, m_globals.seat);
            ext_idle_notification_v1_add_listener(m_notification, &kNotificationListener, this);
        } else {
            m_timeout = org_kde_kwin_idle_get_idle_timeout(m_globals.kwinIdle, m_globals.seat,
                                                           kNoticeTimeoutMs);
            org_kde_kwin_idle_timeout_add_listener(m_timeout, &kTimeoutListener, this);
        }
        wl_display_flush(m_display);
        QObject::connect(&m_readable, &QSocketNotifier::activated, [this] { readEvents(); });
    }

    ~WaylandIdleTime() override {
        if (m_notification)
            ext_idle_notification_v1_destroy(m_notification);
        if (m_timeout)
            org_kde_kwin_idle_timeout_release(m_timeout);
        if (m_globals.notifier)
            ext_idle_notifier_v1_destroy(m_globals.notifier);
        if (m_globals.kwinIdle)
            org_kde_kwin_idle_destroy(m_globals.kwinIdle);
        if (m_globals.seat)
            wl_seat_destroy(m_globals.seat);
        wl_display_flush(m_display);
        wl_display_disconnect(m_display);
    }

    std::uint32_t idleSeconds() override {
        // Events the connection holds but the event loop has not handed over yet (none
        // normally) count before the answer.
        if (!m_lost)
            readEvents();
        // A lost connection means "unknown", which counts as active.
        return m_lost ? 0u : m_notices.idleSeconds(nowMs());
    }

    // A connection lost after arming keeps the armed task waiting; a new one is refused.
    bool measurable() const override { return !m_lost; }
    std::string whyNotMeasurable() const override {
        return m_lost ? "the connection to the Wayland compositor was lost" : std::string();
    }

private:
    void readEvents() {
        if (m_lost)
            return;
        // Single-threaded reading: take what the socket holds without blocking, then hand it
        // to the listeners.
        if (wl_display_prepare_read(m_display) == 0) {
            pollfd pfd{wl_display_get_fd(m_display), POLLIN, 0};
            if (::poll(&pfd, 1, 0) > 0) {
                if (wl_display_read_events(m_display) < 0)
                    return lose();
            } else {
                wl_display_cancel_read(m_display);
            }
        }
        if (wl_display_dispatch_pending(m_display) < 0)
            return lose();
        wl_display_flush(m_display);
    }

    void lose() {
        m_lost = true;
        m_readable.setEnabled(false);
        m_notices.resumed();
    }

    static void idled(void* data) { static_cast<WaylandIdleTime*>(data)->m_notices.idled(nowMs()); }
    static void resumed(void* data) { static_cast<WaylandIdleTime*>(data)->m_notices.resumed(); }
    static void onIdled(void* data, ext_idle_notification_v1*) { idled(data); }
    static void onResumed(void* data, ext_idle_notification_v1*) { resumed(data); }
    static void onIdle(void* data, org_kde_kwin_idle_timeout*) { idled(data); }
    static void onKwinResumed(void* data, org_kde_kwin_idle_timeout*) { resumed(data); }

    static constexpr ext_idle_notification_v1_listener kNotificationListener = {onIdled, onResumed};
    static constexpr org_kde_kwin_idle_timeout_listener kTimeoutListener = {onIdle, onKwinResumed};

    wl_display* m_display;
    Globals m_globals;
    IdleFromNotices m_notices;
    QSocketNotifier m_readable;
    ext_idle_notification_v1* m_notification = nullptr;
    org_kde_kwin_idle_timeout* m_timeout = nullptr;
    bool m_lost = false;
};

} // namespace

std::unique_ptr<IdleTime> createWaylandIdleTime(std::string& why) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        why = "no Wayland compositor answers (WAYLAND_DISPLAY)";
        return nullptr;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    const bool answered = roundtripWithin(display, kAnswerTimeoutMs);
    wl_registry_destroy(registry);
    if (answered && globals.seat && (globals.notifier || globals.kwinIdle))
        return std::make_unique<WaylandIdleTime>(display, globals);

    why = !answered       ? "the Wayland compositor did not answer within 2 seconds"
          : !globals.seat ? "the Wayland compositor offers no seat"
                          : "the Wayland compositor offers neither ext-idle-notify-v1 nor "
                            "org_kde_kwin_idle";
    if (globals.notifier)
        ext_idle_notifier_v1_destroy(globals.notifier);
    if (globals.kwinIdle)
        org_kde_kwin_idle_destroy(globals.kwinIdle);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_display_disconnect(display);
    return nullptr;
}

} // namespace qz
