#pragma once

#include <cstdint>
#include <optional>

namespace qz {

// The Wayland idle protocols never say how long the user has been idle: a client asks to be
// told once there was no input for a timeout, and again at the next input. Asked with a short
// timeout, the idle time is counted from those two notices: idle since the notice's arrival
// less the timeout, 0 from the next input on. Times are milliseconds of a monotonic clock.
class IdleFromNotices {
public:
    explicit IdleFromNotices(std::uint32_t timeoutMs) : m_timeoutMs(timeoutMs) {}

    std::uint32_t timeoutMs() const { return m_timeoutMs; }
    void idled(std::int64_t nowMs) { m_idleSinceMs = nowMs - m_timeoutMs; }
    void resumed() { m_idleSinceMs.reset(); }

    // Whole seconds, 0 while the user is active.
    std::uint32_t idleSeconds(std::int64_t nowMs) const {
        if (!m_idleSinceMs || nowMs <= *m_idleSinceMs)
            return 0;
        return static_cast<std::uint32_t>((nowMs - *m_idleSinceMs) / 1000);
    }

private:
    std::uint32_t m_timeoutMs;
    std::optional<std::int64_t> m_idleSinceMs;
};

} // namespace qz
