// The runners' skins against each other and against everything a course
// can be dressed in, by the colour difference a player sees (CIE 1976
// Delta E in CIELAB, from the materials' sRGB colours). Below about 25 two
// colours side by side start to read as one; a runner must never melt into
// a platform, a trim, a backdrop or a launch pad, and two runners with
// different skins must never look alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace lapout {
namespace {

namespace fs = std::filesystem;
using Lab = std::array<double, 3>;

constexpr double kSkinFromSkin = 35.0;
constexpr double kSkinFromCourse = 25.0;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

Lab ToLab(const nlohmann::json& color) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color[0]), g = linear(color[1]), b = linear(color[2]);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Material paths (as scene files name them) of every list of a component
// type's field, across every scene of the build.
void CollectLists(const nlohmann::json& node, const std::set<std::string>& fields,
                  std::set<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (fields.count(key) != 0 && value.is_array()) {
                for (const auto& entry : value) out.insert(entry.get<std::string>());
            } else if (key == "material" && value.is_string()) {
                const std::string path = value.get<std::string>();
                if (path.find("launch_pad") != std::string::npos) out.insert(path);
            } else {
                CollectLists(value, fields, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& entry : node) CollectLists(entry, fields, out);
    }
}

TEST(SkinPalette, EverySkinStandsOutFromTheOthersAndFromEveryCourseMaterial) {
    const fs::path assets = LAPOUT_TEST_ASSETS;
    std::set<std::string> skins;
    const nlohmann::json characters = ReadJson(assets / "data" / "characters.json");
    for (const auto& skin : characters["skins"]) skins.insert(skin.get<std::string>());
    ASSERT_GT(skins.size(), 1u);
    skins.insert("materials/runner_blue.json");  // the human runner's own

    std::set<std::string> course;
    for (const auto& entry : fs::directory_iterator(assets / "scenes"))
        CollectLists(ReadJson(entry.path()), {"platformMaterials", "backgroundMaterials"}, course);
    CollectLists(ReadJson(assets / "templates" / "launch_pad.json"), {}, course);
    ASSERT_GT(course.size(), 4u) << "the scenes' material lists were not found";

    std::map<std::string, Lab> lab;
    for (const std::set<std::string>* group : {&skins, &course})
        for (const std::string& path : *group) lab[path] = ToLab(ReadJson(assets / path)["color"]);

    for (auto a = skins.begin(); a != skins.end(); ++a) {
        for (auto b = std::next(a); b != skins.end(); ++b)
            EXPECT_GE(DeltaE(lab[*a], lab[*b]), kSkinFromSkin) << *a << " looks like " << *b;
        for (const std::string& c : course)
            EXPECT_GE(DeltaE(lab[*a], lab[c]), kSkinFromCourse) << *a << " melts into " << c;
    }
}

}  // namespace
}  // namespace lapout
