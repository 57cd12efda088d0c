#include "desktop/Screenshot.h"

#include <fstream>

#include "glrender/Gl.h"

namespace lapout {

bool Screenshot::SaveFramebuffer(int width, int height, const std::string& path,
                                 std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no size to take a picture of";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return WritePpm(path, width, height, rgb, error);
}

bool Screenshot::WritePpm(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb, std::string& error) {
    const auto row = static_cast<std::size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() != row * static_cast<std::size_t>(height)) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                std::to_string(row * static_cast<std::size_t>(std::max(height, 0))) + " bytes";
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = height - 1; y >= 0; --y) {
        out.write(reinterpret_cast<const char*>(rgb.data() + static_cast<std::size_t>(y) * row),
                  static_cast<std::streamsize>(row));
    }
    out.close();
    if (!out) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace lapout
