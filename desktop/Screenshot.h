#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lapout {

// Saves pictures of the window as binary PPM files (any image viewer, and
// ImageMagick, reads them; no image library needed).
class Screenshot {
  public:
    // Reads the frame being drawn (the back buffer, before the swap) and saves it.
    static bool SaveFramebuffer(int width, int height, const std::string& path, std::string& error);
    // `rgb` holds width*height pixels, the bottom row first as OpenGL reads them.
    static bool WritePpm(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgb, std::string& error);
};

}  // namespace lapout
