#pragma once

#include <filesystem>
#include <string>

namespace lapout {

// Where a sound clip is stored and how long it plays. Scenes name a clip by
// the WAV it was first made as ("sounds/jump1.wav"); a clip stored smaller
// since is the Ogg Vorbis file of the same name beside it. The scenes keep
// the name, so their bytes, which fingerprint every recorded race and ghost,
// do not change with how a sound is stored.
class SoundFile {
  public:
    // The asset path of the file that holds `clip` (an asset path under
    // `root`): `clip` itself if it exists, else the ".ogg" beside it if that
    // exists, else `clip`. The caller resolves it as any asset path.
    static std::string Stored(const std::filesystem::path& root, const std::string& clip);
    // Playing time of a PCM WAV or Ogg Vorbis file in seconds; 0 with
    // `error` set when it is neither or cannot be read.
    static float LengthSeconds(const std::filesystem::path& file, std::string& error);
};

}  // namespace lapout
