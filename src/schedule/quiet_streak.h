#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace qz {

// Whether a quiet trigger's condition still holds, from one reading a second: a rate or share
// below the threshold is quiet, anything else (at or above it, or no reading) busy.
//
// The rule: a short burst of work (a mail check, an update of the clock's widget) does not
// restart the quiet time; work that goes on does. The streak breaks at the
// kSustainedSeconds-th busy reading in a row, or when busy readings reach kBusyShare of the
// last kWindowSeconds (work in bursts that never lasts kSustainedSeconds but keeps coming).
// Once broken it stays broken, restarting each second, until a quiet reading comes.
// A reading that cannot be taken counts as busy, so a task never fires on a guess.
class QuietStreak {
public:
    static constexpr int kSustainedSeconds = 5;
    static constexpr std::size_t kWindowSeconds = 30;
    static constexpr int kBusyShare = 10; // of kWindowSeconds

    explicit QuietStreak(double threshold) : m_threshold(threshold) {}

    // Takes the second's reading; false when the streak breaks with it (the count restarts
    // from now, with a clean history).
    bool holds(std::optional<double> reading);

private:
    void restart();

    double m_threshold;
    std::array<bool, kWindowSeconds> m_busy{}; // the last readings, a ring
    std::size_t m_next = 0;
    int m_busyInWindow = 0;
    int m_busyInARow = 0;
    bool m_broken = false;
};

} // namespace qz
