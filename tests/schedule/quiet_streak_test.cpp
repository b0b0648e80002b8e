// The quiet triggers' rule over seconds of readings: bursts are forgiven, work that goes on is
// not, and a reading that cannot be taken never counts as quiet.
#include "schedule/quiet_streak.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

// One character a second: '.' quiet (below 10), 'B' busy (at or above), '?' no reading.
// `broken` marks with '^' each second at which the streak breaks (the count restarts).
TEST(QuietStreak, BreaksOnWorkThatGoesOnNotOnABurst) {
    const struct {
        const char* name;
        const char* seconds;
        const char* broken;
    } cases[] = {
        {"quiet", "..........", "          "},
        {"a burst of four seconds", "..BBBB....", "          "},
        {"five seconds of work", "..BBBBB...", "      ^   "},
        {"stays broken while work goes on", "BBBBBBBB..", "    ^^^^  "},
        {"threshold itself is busy", "=====.....", "    ^     "},
        {"no reading counts as busy", "?????.....", "    ^     "},
        {"bursts that keep coming: ten of the last thirty", "BBB.BBB.BBB.B.................",
         "            ^                 "},
        {"bursts far apart are forgiven", "BBBB..........................BBBB..........",
         "                                            "},
        {"after a break the history starts clean", "BBBBB.BBBB.BBBB", "    ^          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietStreak streak(10);
        std::string broken;
        for (const char* s = c.seconds; *s; ++s) {
            std::optional<double> reading;
            if (*s == '.')
                reading = 9.9;
            else if (*s == 'B')
                reading = 50;
            else if (*s == '=')
                reading = 10;
            broken += streak.holds(reading) ? ' ' : '^';
        }
        EXPECT_EQ(broken, c.broken);
    }
}

} // namespace
} // namespace qz
