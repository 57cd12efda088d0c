#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

// Saves pictures of the window as PNG (through Debian's stb, which Dear
// ImGui already brings) or binary PPM files, chosen by the name's ending;
// any other ending is refused rather than written in the wrong format.
class Screenshot {
  public:
    // Reads the frame being drawn (the back buffer, before the swap) and saves it.
    static bool SaveFramebuffer(int width, int height, const std::string& path, std::string& error);
    // Writes `rgb` (as for WritePpm) in the format `path`'s ending names.
    static bool Write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb, std::string& error);
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgb, std::string& error);
    // `rgb` holds width*height pixels, the bottom row first as OpenGL reads them.
    static bool WritePpm(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgb, std::string& error);
};

}  // namespace lapout
