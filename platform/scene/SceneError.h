#pragma once

#include <stdexcept>
#include <string>

namespace lapout {

// A scene, template or asset file that cannot be used. The message names the
// file and the JSON path of what is wrong: "level01.json: /objects/3/components/0/moveSpeed: ...".
class SceneError : public std::runtime_error {
  public:
    SceneError(const std::string& file, const std::string& jsonPath, const std::string& what)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("/") : jsonPath) + ": " +
                             what),
          file_(file),
          jsonPath_(jsonPath) {}
    // About the file as a whole, before any of its JSON is read: "menu.json: is a folder, not a
    // file".
    SceneError(const std::string& file, const std::string& what)
        : std::runtime_error(file + ": " + what), file_(file) {}
    const std::string& File() const { return file_; }
    const std::string& JsonPath() const { return jsonPath_; }

  private:
    std::string file_;
    std::string jsonPath_;
};

}  // namespace lapout
