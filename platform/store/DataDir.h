#pragma once

#include <filesystem>

namespace lapout {

// Where the game keeps its files when no --data-dir is given:
// $XDG_DATA_HOME/lapout, or ~/.local/share/lapout when XDG_DATA_HOME is unset,
// empty or relative (the XDG rules say relative values are to be ignored).
std::filesystem::path DefaultDataDir();

}  // namespace lapout
