/*
 * Takes a picture from the framebuffer to a file: SaveFramebuffer reads the pixels, Write picks
 * the format by the path's ending, and the two writers check the buffer's size before touching it.
 * Rows stay bottom first in memory and are turned over while writing. Failures return false with
 * the reason in `error`.
 */
#include "desktop/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "glrender/Gl.h"

namespace lapout {

namespace {

// Compares backwards from the last character, lowering only the path's side: "RACE.PNG" matches
// ".png", but `ending` itself must be lower case. The length check keeps the comparison inside
// `path`.
bool EndsWith(const std::string& path, const std::string& ending) {
    if (path.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

bool SizeFits(int width, int height, const std::vector<std::uint8_t>& rgb, std::string& error) {
    // Negative sizes become 0 before the cast, which would otherwise wrap them to huge values. A
    // 640x360 picture needs 640 * 3 * 360 = 691200 bytes.
    const auto row = static_cast<std::size_t>(std::max(width, 0)) * 3;
    if (width > 0 && height > 0 && rgb.size() == row * static_cast<std::size_t>(height))
        return true;
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
            std::to_string(row * static_cast<std::size_t>(std::max(height, 0))) + " bytes";
    return false;
}

}  // namespace

bool Screenshot::Write(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgb, std::string& error) {
    if (EndsWith(path, ".png")) return WritePng(path, width, height, rgb, error);
    if (EndsWith(path, ".ppm")) return WritePpm(path, width, height, rgb, error);
    error = path + ": a picture is written as .png or .ppm";
    return false;
}

bool Screenshot::WritePng(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb, std::string& error) {
    if (!SizeFits(width, height, rgb, error)) return false;
    // OpenGL's rows come bottom first; a negative stride from the last row
    // hands them to the writer top first without a copy.
    const int stride = width * 3;
    // At 640x360 this is the start of row 359, and each step of -1920 bytes moves one row down the
    // picture.
    const std::uint8_t* top = rgb.data() + static_cast<std::size_t>(height - 1) * stride;
    if (stbi_write_png(path.c_str(), width, height, 3, top, -stride) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Screenshot::SaveFramebuffer(int width, int height, const std::string& path,
                                 std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no size to take a picture of";
        return false;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 3);
    glReadBuffer(GL_BACK);
    // The default alignment of 4 pads rows: at a width of 5, 15 bytes would take 16, and the read
    // would run past this tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return Write(path, width, height, rgb, error);
}

bool Screenshot::WritePpm(const std::string& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb, std::string& error) {
    if (!SizeFits(width, height, rgb, error)) return false;
    const auto row = static_cast<std::size_t>(width) * 3;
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
    // Closing flushes what is still buffered, so a failure at that point also shows in the check
    // below.
    out.close();
    if (!out) {
        error = "writing " + path + " failed";
        return false;
    }
    return true;
}

}  // namespace lapout
