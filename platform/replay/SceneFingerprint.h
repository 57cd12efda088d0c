#pragma once

#include <cstdint>
#include <string>

namespace lapout {

class AssetLibrary;

// A hash of what a scene is made of: the scene file's bytes and those of
// every JSON asset it names, and the ones they name in turn (templates,
// materials, data). Sounds are left out: they change nothing in a race. Two
// scenes with the same fingerprint run the same race from the same state.
class SceneFingerprint {
  public:
    // `scenePath` as the build or the command line gives it. Files that
    // cannot be read, or that are no regular files of a scene's size at
    // most, count as empty: the load itself reports them.
    static std::uint64_t Of(const AssetLibrary& assets, const std::string& scenePath);

    // 64-bit FNV-1a, continued from `hash`.
    static std::uint64_t Fnv1a(const std::string& bytes,
                               std::uint64_t hash = 14695981039346656037ull);
};

}  // namespace lapout
