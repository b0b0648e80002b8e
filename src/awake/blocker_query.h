#pragma once

#include "awake/blockers.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace qz {

struct BlockerAnswer {
    std::vector<Blocker> blockers;
    // The system's words when it could not be asked; then blockers is empty.
    QString error;
};

// Called once, on the context's thread, never before askBlockers returns; not at all when the
// context is gone first.
using BlockersDone = std::function<void(const BlockerAnswer&)>;

// Which other programs' locks would hold off the action if it were asked for now, asked
// without waiting: logind's ListInhibitors on Linux. Windows tells an ordinary user nothing of
// the sort: the answer is empty there.
void askBlockers(PowerAction action, QObject* context, BlockersDone done);

} // namespace qz
