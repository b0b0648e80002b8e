/*
 * Builds the Windows KeepAwake: a Win32KeepAwake made with no arguments.
 */
#include "awake/win32_keep_awake.h"

namespace qz {

std::unique_ptr<KeepAwake> createKeepAwake() {
    return std::make_unique<Win32KeepAwake>();
}

} // namespace qz
