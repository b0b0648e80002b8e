#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace qz {

// The values of the window's schedule fields. Time fields hold hours and minutes; a duration
// is the field's time of day read as a length.
struct ScheduleFields {
    QTime fromNow{0, 30};      // TimeeditSuandanitibaren, duration
    QDate specifiedDate;       // dateEditBelirtilenSure
    QTime specifiedTime{0, 0}; // timeEditBelirtilenSure, time of day
    QTime idle{0, 5};          // qzTimeEdit3, duration without input
    QTime everyday{23, 0};     // qzTimeEdit1, time of day
    // The work-done triggers' fields, which stand in the idle-time row when chosen.
    QString program;           // a program's name or a process number
    int processorPercent = 10; // busy share below which the processor is quiet
    int networkKBps = 50;      // received and sent together
    int disksMBps = 1;         // read and written together
    QTime quietFor{0, 5};      // how long the quiet must last

    bool operator==(const ScheduleFields&) const = default;
};

} // namespace qz
