#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

#include "desktop/Screenshot.h"
#include "support/TestWorld.h"

namespace lapout {
namespace {

TEST(Screenshot, WritesTopRowFirst) {
    test::TempDir dir;
    const std::string path = (dir.Path() / "a.ppm").string();
    // Two rows of one pixel, bottom (red) first as OpenGL reads them.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 0, 255};
    std::string error;
    ASSERT_TRUE(Screenshot::WritePpm(path, 1, 2, rgb, error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "P6\n1 2\n255\n";
    ASSERT_EQ(bytes.size(), header.size() + 6);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(static_cast<unsigned char>(bytes[header.size() + 2]), 255);  // blue on top
    EXPECT_EQ(static_cast<unsigned char>(bytes[header.size() + 3]), 255);  // red below
}

TEST(Screenshot, RefusesAPictureOfTheWrongSizeOrPlace) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(Screenshot::WritePpm((dir.Path() / "a.ppm").string(), 2, 2, {1, 2, 3}, error));
    EXPECT_NE(error.find("2x2"), std::string::npos);
    EXPECT_FALSE(
        Screenshot::WritePpm((dir.Path() / "no/such/dir/a.ppm").string(), 1, 1, {1, 2, 3}, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// A ".png" name gets PNG bytes, top row first like the PPM; an ending that
// names neither format is refused, not written as something else.
TEST(Screenshot, TheNameChoosesTheFormat) {
    test::TempDir dir;
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 0, 255};
    std::string error;
    const std::string png = (dir.Path() / "a.PNG").string();
    ASSERT_TRUE(Screenshot::Write(png, 1, 2, rgb, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "not a PNG a decoder reads";
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels[2], 255) << "blue on top";
    EXPECT_EQ(pixels[3], 255) << "red below";
    stbi_image_free(pixels);

    const std::string jpg = (dir.Path() / "a.jpg").string();
    EXPECT_FALSE(Screenshot::Write(jpg, 1, 2, rgb, error));
    EXPECT_NE(error.find("a.jpg"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(jpg));
}

}  // namespace
}  // namespace lapout

#endif
