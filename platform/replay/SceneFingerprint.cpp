#include "platform/replay/SceneFingerprint.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/io/FileAccess.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/JsonFile.h"

namespace lapout {

namespace {

// Read as a scene load reads them: only a regular file of a bounded size, so
// that a name that leads to a device, a pipe or a huge file is never read
// whole (the load that follows refuses it with its own message).
std::string ReadBytes(const std::filesystem::path& path) {
    std::string bytes;
    std::string error;
    if (!ReadRegularFile(path.string(), kMaxJsonFileBytes, bytes, error)) bytes.clear();
    return bytes;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Collects every string value ending in ".json" (the way scene files name
// assets; keys are not names) while the parser reads, without building the
// document: the fingerprint is taken at every race's load and the files are
// parsed again by the load itself.
class AssetNameCollector : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit AssetNameCollector(std::set<std::string>& names) : names_(names) {}

    bool string(string_t& value) override {
        if (EndsWith(value, ".json")) names_.insert(value);
        return true;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override {
        return false;
    }

  private:
    std::set<std::string>& names_;
};

// The asset names in a file; none when it is not valid JSON.
std::set<std::string> AssetNames(const std::string& bytes) {
    std::set<std::string> names;
    AssetNameCollector collector(names);
    if (!nlohmann::json::sax_parse(bytes, &collector)) names.clear();
    return names;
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
        for (const std::string& name : AssetNames(*bytes)) {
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
