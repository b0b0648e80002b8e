#pragma once

#include "awake/keep_awake.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace qz {

// The Win32 calls, as replaceable function pointers so that a test can check them without
// changing the machine's power state. Plain types only: no <windows.h>.
struct Win32AwakeApi {
    // SetThreadExecutionState: the previous state, 0 on failure.
    std::uint32_t (*setThreadExecutionState)(std::uint32_t flags);
    // CreateWaitableTimerW(nullptr, manual reset, nullptr): a handle, or null.
    void* (*createWaitableTimer)();
    // SetWaitableTimer at an absolute time (a FILETIME count in UTC), without period or
    // completion routine, fResume TRUE: the system wakes for it.
    bool (*setWaitableTimer)(void* timer, std::int64_t dueFileTime);
    bool (*cancelWaitableTimer)(void* timer);
    void (*closeHandle)(void* handle);
};

inline constexpr std::uint32_t kEsContinuous = 0x80000000u;
inline constexpr std::uint32_t kEsSystemRequired = 0x00000001u;
// The timer wakes the computer this long before the task is due.
inline constexpr qint64 kWakeLeadSecs = 120;

// The real Windows functions.
Win32AwakeApi win32SystemAwakeApi();

// A FILETIME count (100 ns since 1601-01-01 UTC) for a time.
std::int64_t fileTimeOf(const QDateTime& time);

// Windows: ES_CONTINUOUS | ES_SYSTEM_REQUIRED on the window's thread while held (the system
// does not sleep for want of input; the display still turns off and the user can still
// sleep it), and a wake timer kWakeLeadSecs before the due time, so that a computer that
// slept anyway wakes for the task. The execution state belongs to the calling thread: hold()
// and release() are called on the window's. Sleep coming is heard from WM_POWERBROADCAST.
class Win32KeepAwake : public KeepAwake, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit Win32KeepAwake(Win32AwakeApi api = win32SystemAwakeApi(), QObject* parent = nullptr);
    ~Win32KeepAwake() override;

    void hold(const QString& who, const QString& why) override;
    void release() override;
    bool held() const override { return m_held; }
    Means means() const override { return m_means; }
    void setWakeAt(const QDateTime& due) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void armWakeTimer();
    void disarmWakeTimer();
    void setMeans(Means means);

    Win32AwakeApi m_api;
    bool m_held = false;
    Means m_means = Means::None;
    QDateTime m_wakeAt;
    void* m_timer = nullptr;
};

} // namespace qz
