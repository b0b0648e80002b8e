// A request's value read into a plan: the fields it names change, and nothing else.
#include "schedule/plan.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Each case reads one value under one trigger mode into the same base plan with the Lock action.
// For a Read result, the expected plan is rebuilt from base by changing only the fields that mode
// names, so a change to any other field fails the comparison.
TEST(PlanFromRequest, ReadsItsTriggersFieldAndKeepsTheOthers) {
    Plan base;
    // The base has a date of its own, so the readable SpecifiedTime case shows the read date
    // replacing it (10 March becomes 24 December), while every other mode has to leave it as it
    // was.
    base.fields.specifiedDate = QDate(2026, 3, 10);
    const struct {
        TriggerMode mode;
        const char* value;
        PlanRequestResult result;
    } cases[] = {
        {TriggerMode::FromNow, "01:30", PlanRequestResult::Read},
        {TriggerMode::IdleTime, "00:07", PlanRequestResult::Read},
        {TriggerMode::Everyday, "23:59", PlanRequestResult::Read},
        {TriggerMode::SpecifiedTime, "2026-12-24T18:05", PlanRequestResult::Read},
        {TriggerMode::SpecifiedTime, "2026-02-30T18:05", PlanRequestResult::ImpossibleDate},
        {TriggerMode::SpecifiedTime, "2026-12-24 18:05", PlanRequestResult::Unreadable},
        {TriggerMode::SpecifiedTime, "2026-12-24T", PlanRequestResult::Unreadable},
        {TriggerMode::SpecifiedTime, "x", PlanRequestResult::Unreadable},
        {TriggerMode::FromNow, "24:00", PlanRequestResult::Unreadable},
        {TriggerMode::Everyday, "7:15", PlanRequestResult::Unreadable},
        {TriggerMode::IdleTime, "", PlanRequestResult::Unreadable},
        // A program's name is read whole, blanks and all; whether it runs is the arm's answer.
        {TriggerMode::ProgramEnds, "my render job", PlanRequestResult::Read},
        {TriggerMode::ProgramEnds, "4242", PlanRequestResult::Read},
        // A quiet trigger's threshold and duration; the range is the arm's to check.
        {TriggerMode::ProcessorQuiet, "10 00:05", PlanRequestResult::Read},
        {TriggerMode::NetworkQuiet, "2000000 01:30", PlanRequestResult::Read},
        {TriggerMode::DisksQuiet, "0 00:05", PlanRequestResult::Read},
        {TriggerMode::DisksQuiet, "-5 00:05", PlanRequestResult::Unreadable},
        {TriggerMode::ProcessorQuiet, "1.5 00:05", PlanRequestResult::Unreadable},
        {TriggerMode::ProcessorQuiet, "10", PlanRequestResult::Unreadable},
        {TriggerMode::ProcessorQuiet, "10  00:05", PlanRequestResult::Unreadable},
        {TriggerMode::NetworkQuiet, " 00:05", PlanRequestResult::Unreadable},
    };
    for (const auto& c : cases) {
        // Tags a failure inside the loop with the value text, which is what tells the cases apart
        // in the output.
        SCOPED_TRACE(c.value);
        const PlanRequest r =
            planFromRequest(base, PowerAction::Lock, c.mode, QString::fromLatin1(c.value));
        EXPECT_EQ(r.result, c.result);
        // For a value that is not read, only the result is checked; the plan returned beside it is
        // not compared.
        if (c.result != PlanRequestResult::Read)
            continue;
        EXPECT_EQ(r.plan.action, PowerAction::Lock);
        EXPECT_EQ(r.plan.mode, c.mode);
        Plan expected = base;
        expected.action = PowerAction::Lock;
        expected.mode = c.mode;
        // right(5) takes the trailing hours and minutes of each readable value: "01:30" whole,
        // "18:05" from "2026-12-24T18:05" and "00:05" from "10 00:05". For a program name it
        // yields an invalid time, which the ProgramEnds branch does not use.
        const QTime time = QTime::fromString(QString::fromLatin1(c.value).right(5), u"HH:mm");
        switch (c.mode) {
        case TriggerMode::FromNow:
            expected.fields.fromNow = time;
            break;
        case TriggerMode::SpecifiedTime:
            expected.fields.specifiedDate = QDate(2026, 12, 24);
            expected.fields.specifiedTime = time;
            break;
        case TriggerMode::IdleTime:
            expected.fields.idle = time;
            break;
        case TriggerMode::Everyday:
            expected.fields.everyday = time;
            break;
        case TriggerMode::ProgramEnds:
            // The name is expected exactly as given, inner blanks and digits-only names included.
            expected.fields.program = QString::fromLatin1(c.value);
            break;
        case TriggerMode::ProcessorQuiet:
        case TriggerMode::NetworkQuiet:
        case TriggerMode::DisksQuiet:
            // The .* applies the member pointer from triggerOf, so this one line sets the
            // threshold that belongs to the mode. The threshold is the text before the first
            // blank, so "2000000 01:30" gives 2000000.
            expected.fields.*triggerOf(c.mode).threshold =
                QString::fromLatin1(c.value).section(u' ', 0, 0).toInt();
            expected.fields.quietFor = time;
            break;
        }
        EXPECT_EQ(r.plan, expected);
    }
}

} // namespace
} // namespace qz
