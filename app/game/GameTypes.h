#pragma once

namespace lapout {

class ComponentRegistry;

// Every type a Lapout scene file can name: the engine's and the game's.
void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace lapout
