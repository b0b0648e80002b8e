/*
 * Builds the Linux KeepAwake: a DesktopKeepAwake given the session and system buses, each fetched
 * only when first needed.
 */
#include "awake/desktop_keep_awake.h"

namespace qz {

std::unique_ptr<KeepAwake> createKeepAwake() {
    return std::make_unique<DesktopKeepAwake>([] { return QDBusConnection::sessionBus(); },
                                              [] { return QDBusConnection::systemBus(); });
}

} // namespace qz
