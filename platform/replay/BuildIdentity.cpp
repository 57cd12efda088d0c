#include "platform/replay/BuildIdentity.h"

#include "BuildIdentity.inc"

namespace lapout {

const std::string& BuildIdentity() {
    static const std::string identity = LAPOUT_BUILD_IDENTITY;
    return identity;
}

}  // namespace lapout
