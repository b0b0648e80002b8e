#pragma once

#include "awake/keep_awake.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace qz {

// Keeps nothing awake: records what it is asked, one line a call ("hold <who>|<why>",
// "release", "wake <ISO time>" or "wake none"), and says what the test makes it say.
struct FakeKeepAwake : KeepAwake {
    std::vector<std::string> calls;
    bool isHeld = false;
    // Set on release, for a test that outlives the fake.
    bool* released = nullptr;

    void hold(const QString& who, const QString& why) override {
        calls.push_back(("hold " + who + QLatin1Char('|') + why).toStdString());
        isHeld = true;
    }
    void release() override {
        calls.push_back("release");
        isHeld = false;
        if (released)
            *released = true;
    }
    bool held() const override { return isHeld; }
    Means means() const override { return isHeld ? Means::SleepDelay : Means::None; }
    void setWakeAt(const QDateTime& due) override {
        calls.push_back(due.isValid() ? "wake " + due.toString(Qt::ISODate).toStdString()
                                      : std::string("wake none"));
    }

    void refuse(const QString& words) { Q_EMIT refused(words); }
    void sleepComing() { Q_EMIT aboutToSleep(); }
};

} // namespace qz
