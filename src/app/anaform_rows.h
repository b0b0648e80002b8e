#pragma once

#include "i18n/message_id.h"
#include "schedule/power_action_names.h"
#include "schedule/schedule_fields.h"
#include "schedule/trigger_mode.h"

#include <array>
#include <optional>

// The window's rows of the six action buttons, the four trigger radios and their fields: the
// window creates, places, names for screen readers and orders its buttons, radios and fields
// by looping over these. Captions are the stored layout's (English); the translation table has
// both. Positions are design pixels at 96 dpi inside panelCenter unless said otherwise.
namespace qz::window_rows {

// The window's frame, bars and panels.
inline constexpr int kClientWidth = 547;
inline constexpr int kClientHeight = 338;
inline constexpr int kFrame = 2;
inline constexpr int kTopHeight = 34;
inline constexpr int kBottomHeight = 36;
inline constexpr int kTitleButtonWidth = 50;
inline constexpr int kTitleButtonHeight = 33;
inline constexpr int kDescriptionHeight = 37;
inline constexpr int kPanelOpenedWidth = 200;
inline constexpr int kSettingsGroupHeight = 150;
inline constexpr int kUpdateRingSide = 108;
inline constexpr int kInnerWidth = kClientWidth - 2 * kFrame;                              // 543
inline constexpr int kAnaHeight = kClientHeight - 2 * kFrame - kTopHeight - kBottomHeight; // 264
inline constexpr int kCenterWidth = kInnerWidth - 2 * kFrame;                              // 539
inline constexpr int kCenterHeight = kAnaHeight - 2 * kFrame;                              // 260

struct Place {
    int x;
    int y;
    int width;
    int height;
};

inline constexpr Place kLogo{3, 3, 38, 28};           // in panelTop, at its left
inline constexpr Place kRing{391, 71, 133, 133};      // the countdown's ring
inline constexpr Place kStartButton{405, 3, 125, 33}; // in the description panel qzPanel1
// The description's sentence: from this inset, in this bold pixel size, down to the smallest
// where a long sentence would reach the Start button.
inline constexpr int kDescriptionInset = 5;
inline constexpr int kDescriptionPixels = 11;
inline constexpr int kSmallestDescriptionPixels = 8;

inline constexpr int kActionButtonTop = 8;
inline constexpr int kActionButtonHeight = 42;

struct ActionButtonRow {
    PowerAction action;
    const char* caption;
    int x;
    int width;
};

// Left to right, as the buttons stand: the first is rounded on its left, the last on its
// right.
inline constexpr std::array<ActionButtonRow, kPowerActionNames.size()> kActionButtons{{
    {PowerAction::Shutdown, "Shutdown", 15, 83},
    {PowerAction::Restart, "Restart", 98, 94},
    {PowerAction::Suspend, "Stand By", 192, 94},
    {PowerAction::Hibernate, "Sleep", 286, 75},
    {PowerAction::Signout, "Signout", 361, 96},
    {PowerAction::Lock, "Lock", 457, 66},
}};

inline constexpr int kTriggerRadioLeft = 24;
inline constexpr int kTriggerRadioWidth = 168;
inline constexpr int kTriggerRadioHeight = 35;

struct TriggerRadioRow {
    TriggerMode mode;
    const char* caption;
    int y;
};

// Top to bottom, as the radios stand. The work-done triggers share the idle-time radio.
inline constexpr auto kTriggerRadios = std::to_array<TriggerRadioRow>({
    {TriggerMode::FromNow, "From Now", 68},
    {TriggerMode::SpecifiedTime, "Specified Time", 104},
    {TriggerMode::IdleTime, "Idle Time", 140},
    {TriggerMode::Everyday, "Everyday", 175},
});

inline constexpr int kFieldHeight = 26;

// A trigger's input fields are enabled only while its radio is chosen, read after it, and
// named after it for screen readers.
struct TimeFieldRow {
    TriggerMode mode; // the trigger whose field it is
    const char* name;
    QTime ScheduleFields::*value; // what it shows and edits; its default is the layout's text
    int x;
    int y;
    int width;
};

// The four time fields, as they stand top to bottom.
inline constexpr auto kTimeFields = std::to_array<TimeFieldRow>({
    {TriggerMode::FromNow, "TimeeditSuandanitibaren", &ScheduleFields::fromNow, 180, 73, 120},
    {TriggerMode::SpecifiedTime, "timeEditBelirtilenSure", &ScheduleFields::specifiedTime, 307, 109,
     62},
    {TriggerMode::IdleTime, "qzTimeEdit3", &ScheduleFields::idle, 180, 144, 120},
    {TriggerMode::Everyday, "qzTimeEdit1", &ScheduleFields::everyday, 180, 178, 119},
});
// The one date field, dateEditBelirtilenSure, is the specified time's, read before its time
// field and standing at its left, at the from-now field's x and width.
inline constexpr TriggerMode kDateFieldMode = TriggerMode::SpecifiedTime;
inline constexpr int kDateFieldY = 109;

// The idle-time row waits for what its chooser picks: idle time (as the row always did) or
// one of the work-done triggers, which share its radio. The chooser, a drop-down button,
// stands right of the row's fields, as high as they are.
inline constexpr TriggerMode kChooserRow = TriggerMode::IdleTime;
inline constexpr Place kWaitChooser{307, 144, 26, 26};
inline constexpr const char* kWaitChooserName = "btnBeklemeTuru";
inline constexpr const char* kWaitChooserHint = "What to wait for";

struct WaitChoiceRow {
    TriggerMode mode;
    MessageId entry; // the chooser's list
    // The radio's caption while chosen; none: the caption the table gives the radio.
    std::optional<MessageId> caption;
};

// The chooser's list, top to bottom; the first is the row's own trigger and the default.
inline constexpr auto kWaitChoices = std::to_array<WaitChoiceRow>({
    {TriggerMode::IdleTime, MessageId::WaitIdleEntry, std::nullopt},
    {TriggerMode::ProgramEnds, MessageId::WaitProgramEntry, MessageId::ProgramEndsCaption},
    {TriggerMode::ProcessorQuiet, MessageId::WaitProcessorEntry, MessageId::ProcessorQuietCaption},
    {TriggerMode::NetworkQuiet, MessageId::WaitNetworkEntry, MessageId::NetworkQuietCaption},
    {TriggerMode::DisksQuiet, MessageId::WaitDisksEntry, MessageId::DisksQuietCaption},
});

// The work-done triggers' fields, in the chooser's row at the idle field's height; only the
// chosen trigger's show, where the idle field stands. Each shows and edits one value of the
// plan and belongs to every trigger that reads that value (the trigger table says which):
// the program to the program's end, each threshold to its quiet trigger, the one duration to
// the three quiet triggers. A threshold's range is its trigger's. Hints are English as the
// stored layout; the table has both languages.
struct WorkFieldRow {
    const char* name;
    const char* hint;
    QString ScheduleFields::*program = nullptr;
    int ScheduleFields::*threshold = nullptr;
    QTime ScheduleFields::*duration = nullptr;
    int x = 0;
    int width = 0;
};

inline constexpr auto kWorkFields = std::to_array<WorkFieldRow>({
    {"cmbProgram", "Program name or process number", &ScheduleFields::program, nullptr, nullptr,
     180, 120},
    {"edtIslemciSiniri", "Below this share (%)", nullptr, &ScheduleFields::processorPercent,
     nullptr, 180, 56},
    {"edtAgSiniri", "Below this rate (KB/s)", nullptr, &ScheduleFields::networkKBps, nullptr, 180,
     56},
    {"edtDiskSiniri", "Below this rate (MB/s)", nullptr, &ScheduleFields::disksMBps, nullptr, 180,
     56},
    {"timeEditSakinSure", "For this long", nullptr, nullptr, &ScheduleFields::quietFor, 240, 60},
});

// Whether the field holds a value the trigger reads.
constexpr bool servesTrigger(const WorkFieldRow& field, TriggerMode mode) {
    const TriggerRow& trigger = triggerOf(mode);
    if (field.program)
        return trigger.value == TriggerValue::Program;
    if (field.threshold)
        return trigger.threshold == field.threshold;
    return trigger.value == TriggerValue::Threshold && trigger.time == field.duration;
}

} // namespace qz::window_rows
