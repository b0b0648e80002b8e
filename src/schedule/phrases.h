#pragma once

#include "schedule/power_action_names.h"
#include "schedule/trigger_mode.h"

#include <QLocale>
#include <QString>

#include <array>
#include <string_view>

// The words texts built in code are made of, one set per language: the description
// sentence, the remaining time, the Start button and the actions' names in messages. The
// composers read them and hold no words of their own. Texts are UTF-8.
namespace qz {

// A trigger's share of the description sentence.
struct TriggerPhrases {
    TriggerMode mode;
    std::string_view subject;    // lblBil
    std::string_view beforeVerb; // "%1" stands for the suffix the time of day takes
    std::string_view afterVerb;
    // The work-done triggers' time label: "%1" stands for the program or the duration,
    // "%2" for the threshold as a reading says it. Empty for the others, whose label is their
    // time.
    std::string_view time = {};
};

struct ActionPhrases {
    PowerAction action;
    std::string_view verb; // the description's verb
    // How a message names the action; empty where the button's caption is already a noun.
    std::string_view noun;
};

struct Phrases {
    int language;             // the translation component's index
    QLocale::Language locale; // names months and day halves in messages
    // The description's time label stands before the verb (lblTarih) or after it
    // (lbltarihEn).
    bool timeBeforeVerb;
    // The suffix a time of day takes in the sentence, chosen by its text; null for none.
    QString (*timeOfDaySuffix)(const QString& timeText);
    std::array<TriggerPhrases, kTriggers.size()> triggers;       // indexed by the trigger
    std::array<ActionPhrases, kPowerActionNames.size()> actions; // indexed by the action
    // The units after each number, blanks around them included.
    std::string_view day;
    std::string_view hours;
    std::string_view minutes;
    std::string_view seconds;
    std::string_view durationSeconds; // the description's own spelling of seconds
    std::string_view remainingTitle;  // above the remaining time
    std::string_view start;           // the Start button while no task is armed
    std::string_view stop;            // the Start button while one is
    // A work-done task's readings: "%1" the number.
    std::string_view share;
    std::string_view kiloRate;
    std::string_view megaRate;
    // "%1" the program, "%2" how many of its processes run; one and more.
    std::string_view oneProcess;
    std::string_view processes;
    // How far a quiet task is: "%1" the quiet time, "%2" the whole duration.
    std::string_view quietProgress;
    // What a program-ends task waits for: "%1" the program and its processes.
    std::string_view waitingFor;
};

// The language's phrases, or null for an index no language has.
const Phrases* phrasesFor(int language);
// The language's phrases; English for an index no language has, so nothing goes blank.
const Phrases& phrasesOf(int language);

inline QString phrase(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace qz
