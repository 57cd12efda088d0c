#pragma once

#include <string>

namespace lapout {

// What this program is, as replays record it: the version and the source
// commit it was built from. A replay runs the same race only on the build
// that recorded it.
const std::string& BuildIdentity();

}  // namespace lapout
