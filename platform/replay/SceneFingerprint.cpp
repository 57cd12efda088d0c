#include "platform/replay/SceneFingerprint.h"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/scene/AssetLibrary.h"

namespace lapout {

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every string value ending in ".json": the way scene files name assets.
void CollectAssetNames(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (EndsWith(text, ".json")) out.insert(text);
    } else if (value.is_structured()) {
        for (const auto& item : value) CollectAssetNames(item, out);
    }
}

}  // namespace

std::uint64_t SceneFingerprint::Fnv1a(const std::string& bytes, std::uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t SceneFingerprint::Of(const AssetLibrary& assets, const std::string& scenePath) {
    const std::string scene = ReadBytes(scenePath);
    // Each asset once, hashed in name order, so the hash depends on content only.
    std::map<std::string, std::string> files;
    std::vector<const std::string*> pending{&scene};
    while (!pending.empty()) {
        const std::string* bytes = pending.back();
        pending.pop_back();
        std::set<std::string> names;
        CollectAssetNames(nlohmann::json::parse(*bytes, nullptr, false), names);
        for (const std::string& name : names) {
            if (files.count(name) != 0) continue;
            std::string content;
            try {
                content = ReadBytes(assets.Resolve(name));
            } catch (const std::exception&) {
                // A name the loader refuses: the load itself says so.
            }
            pending.push_back(&files.emplace(name, std::move(content)).first->second);
        }
    }
    std::uint64_t hash = Fnv1a(scene);
    for (const auto& [name, content] : files) hash = Fnv1a(content, Fnv1a(name, hash));
    return hash;
}

}  // namespace lapout
