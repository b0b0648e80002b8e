#pragma once

#include "sensors/idle_time.h"

#include <cstdint>
#include <string>

namespace qz {

// Idle time as the test sets it: the seconds since the last input, and whether it can be
// measured at all.
struct FakeIdle : IdleTime {
    explicit FakeIdle(std::uint32_t idleFor = 100) : seconds(idleFor) {}

    std::uint32_t seconds;
    bool canMeasure = true;
    std::string why; // what the sensor found missing, where it cannot measure
    std::uint32_t idleSeconds() override { return seconds; }
    bool measurable() const override { return canMeasure; }
    std::string whyNotMeasurable() const override { return why; }
};

} // namespace qz
