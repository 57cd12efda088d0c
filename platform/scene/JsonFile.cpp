/*
 * Turns a JSON file or text into a document through BoundedJsonParser; the file route puts a
 * size-limited read in front.
 */
#include "platform/scene/JsonFile.h"

#include "platform/io/FileAccess.h"
#include "platform/scene/BoundedJsonParser.h"
#include "platform/scene/SceneError.h"

namespace lapout {

nlohmann::json ReadJsonFile(const std::string& path) {
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, kMaxJsonFileBytes, text, error)) throw SceneError(path, error);
    return ParseJsonText(text, path);
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& name) {
    BoundedJsonParser parser;
    if (!parser.Parse(text)) throw SceneError(name, parser.ErrorPath(), parser.Error());
    // Moves the tree out instead of copying it, as the parser ends here.
    return std::move(parser.Document());
}

}  // namespace lapout
