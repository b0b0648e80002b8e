#pragma once

#include "awake/blocker_query.h"

#include <QDBusConnection>

namespace qz {

// logind's ListInhibitors on this bus, waited for at most kQueryTimeoutMs; the locks of the
// process ownPid (the program's own) are left out.
void askLogindBlockers(QDBusConnection bus, PowerAction action, quint32 ownPid, QObject* context,
                       BlockersDone done);

} // namespace qz
