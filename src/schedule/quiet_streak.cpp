/*
 * Implements the per-second test of QuietStreak. holds() keeps a ring of busy flags with a running
 * busy count and a count of busy readings in a row, and restart() clears all of them and enters
 * the broken state, which holds() leaves only on a quiet reading.
 */
#include "schedule/quiet_streak.h"

namespace qz {

bool QuietStreak::holds(std::optional<double> reading) {
    const bool busy = !reading || *reading >= m_threshold;
    if (m_broken) {
        m_broken = busy;
        return !busy;
    }
    // The running count adds the new flag and takes away the one it overwrites.
    m_busyInWindow += int(busy) - int(m_busy[m_next]);
    m_busy[m_next] = busy;
    m_next = (m_next + 1) % kWindowSeconds;
    m_busyInARow = busy ? m_busyInARow + 1 : 0;
    if (m_busyInARow < kSustainedSeconds && m_busyInWindow < kBusyShare)
        return true;
    restart();
    return false;
}

void QuietStreak::restart() {
    m_broken = true;
    m_busy.fill(false);
    m_next = 0;
    m_busyInWindow = 0;
    m_busyInARow = 0;
}

} // namespace qz
