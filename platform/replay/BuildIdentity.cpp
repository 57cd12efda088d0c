#include "platform/replay/BuildIdentity.h"

#include "BuildIdentity.inc"
#include "platform/memory/ArenaPause.h"

namespace lapout {

const std::string& BuildIdentity() {
    // Made on first use, which may be inside a world's frame: the program's.
    const ArenaPause outside;
    static const std::string identity = LAPOUT_BUILD_IDENTITY;
    return identity;
}

}  // namespace lapout
