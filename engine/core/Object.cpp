// The handle remap that instantiation installs while it copies components.
#include "engine/core/Object.h"

namespace qf::detail {
thread_local const HandleRemap* activeRemap = nullptr;
}
