#include "awake/blocker_query.h"

namespace qz {

void askBlockers(PowerAction, QObject* context, BlockersDone done) {
    // The system's list of power requests is for administrators only.
    QMetaObject::invokeMethod(
        context, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
}

} // namespace qz
