/*
 * Keeps a Windows computer from sleeping on its own by setting the thread's execution state while
 * held. It also arms a waking timer kWakeLeadSecs before the due time. Every system call goes
 * through a Win32AwakeApi table of functions, which win32SystemAwakeApi fills with the real calls.
 * setWakeAt only stores the time until hold arms it, and release undoes both the state and the
 * timer. A native event filter, installed for the object's whole life, turns the suspend broadcast
 * into aboutToSleep.
 */
#include "awake/win32_keep_awake.h"

#include <QCoreApplication>

#include <windows.h>

namespace qz {

namespace {

// FILETIME counts 100-nanosecond units from 1601; this is that count at the Unix epoch.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116'444'736'000'000'000;

QString lastErrorWords(const char* call) {
    return QStringLiteral("%1: error %2").arg(QLatin1String(call)).arg(GetLastError());
}

} // namespace

Win32AwakeApi win32SystemAwakeApi() {
    return Win32AwakeApi{
        [](std::uint32_t flags) -> std::uint32_t {
            // Returns the previous state, or 0 when the call fails; hold checks for that 0.
            return SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags));
        },
        []() -> void* { return CreateWaitableTimerW(nullptr, TRUE, nullptr); },
        [](void* timer, std::int64_t dueFileTime) -> bool {
            LARGE_INTEGER due;
            // Positive: an absolute time, not one relative to now.
            due.QuadPart = dueFileTime;
            // The last argument, TRUE, asks the system to wake from sleep when the timer is due;
            // with no period, the timer fires once.
            return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, TRUE) != FALSE;
        },
        [](void* timer) -> bool { return CancelWaitableTimer(timer) != FALSE; },
        [](void* handle) { CloseHandle(handle); },
    };
}

// Milliseconds times 10,000 give 100-nanosecond units, so the epoch maps to kFileTimeOfUnixEpoch
// and one second later maps to that value plus 10,000,000.
std::int64_t fileTimeOf(const QDateTime& time) {
    return time.toMSecsSinceEpoch() * 10'000 + kFileTimeOfUnixEpoch;
}

Win32KeepAwake::Win32KeepAwake(Win32AwakeApi api, QObject* parent) : KeepAwake(parent), m_api(api) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

// The filter is removed first so that no message reaches the object while it is torn down; release
// cancels the timer before its handle is closed.
Win32KeepAwake::~Win32KeepAwake() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
    release();
    if (m_timer)
        m_api.closeHandle(m_timer);
}

void Win32KeepAwake::hold(const QString&, const QString&) {
    // A second hold changes nothing; the words are not used on this system.
    if (m_held)
        return;
    m_held = true;
    // Not ES_DISPLAY_REQUIRED: the screen still turns off, the session still becomes idle.
    if (m_api.setThreadExecutionState(kEsContinuous | kEsSystemRequired) == 0) {
        // GetLastError is read at once, before any other call can overwrite it.
        const QString words = lastErrorWords("SetThreadExecutionState");
        // Reported after hold() returns, as on the other systems.
        QMetaObject::invokeMethod(
            this,
            [this, words] {
                // A release that comes before the queued call runs cancels the report.
                if (m_held)
                    emit refused(words);
            },
            Qt::QueuedConnection);
    } else {
        setMeans(Means::System);
    }
    // Armed even when the execution state was refused, so a computer that sleeps anyway can still
    // wake for the task.
    armWakeTimer();
}

void Win32KeepAwake::release() {
    if (!m_held)
        return;
    m_held = false;
    // Only a state that was granted is cleared; the continuous flag alone drops the
    // system-required flag set in hold.
    if (m_means == Means::System)
        m_api.setThreadExecutionState(kEsContinuous);
    disarmWakeTimer();
    setMeans(Means::None);
}

// While not held, the time is only kept, and the next hold arms it.
void Win32KeepAwake::setWakeAt(const QDateTime& due) {
    m_wakeAt = due;
    if (m_held)
        armWakeTimer();
}

void Win32KeepAwake::armWakeTimer() {
    if (!m_wakeAt.isValid()) {
        disarmWakeTimer();
        return;
    }
    // Created on the first valid time and kept until destruction; if creation fails, no wake-up is
    // set and nothing is reported.
    if (!m_timer)
        m_timer = m_api.createWaitableTimer();
    // A time already past fires at once: harmless while the computer is awake.
    if (m_timer)
        m_api.setWaitableTimer(m_timer, fileTimeOf(m_wakeAt.addSecs(-kWakeLeadSecs)));
}

void Win32KeepAwake::disarmWakeTimer() {
    if (m_timer)
        m_api.cancelWaitableTimer(m_timer);
}

bool Win32KeepAwake::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_held || eventType != "windows_generic_MSG" || !message)
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    // PBT_APMSUSPEND is sent as the system begins to suspend.
    if (msg->message == WM_POWERBROADCAST && msg->wParam == PBT_APMSUSPEND)
        emit aboutToSleep();
    // Returning false leaves every message for Qt and the window as well.
    return false;
}

// Emits only on an actual change.
void Win32KeepAwake::setMeans(Means means) {
    if (means == m_means)
        return;
    m_means = means;
    emit meansChanged(means);
}

} // namespace qz
