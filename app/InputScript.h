#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lapout {

// What the player does in a headless run, by frame, read from a text file
// (docs/input-format.md). Frames count from 1 at the start of the run; blank
// lines and lines starting with '#' are skipped. A line is one of
//   FRAME                     the human runner's jump press
//   FRAME type OBJECT TEXT    TEXT typed into the text field on OBJECT, then Enter
//   FRAME press LABEL         the button whose label is LABEL clicked
class InputScript {
  public:
    // More than a press in every frame of a day-long race at 60 frames a second.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    struct Action {
        enum class Kind { Type, Press };
        Kind kind = Kind::Type;
        // Type: the name of the object that carries the field; Press: the label.
        std::string target;
        // Type: everything after the object's name and one space.
        std::string text;
    };

    // False (with `error` naming the file and line) for a bad file.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    bool PressedAt(std::uint64_t frame) const { return frames_.count(frame) != 0; }
    // The typings and presses of a frame, in file order.
    std::vector<Action> ActionsAt(std::uint64_t frame) const;
    // True when the file clicks buttons itself: then it plays the menu too.
    bool PressesButtons() const { return pressesButtons_; }
    bool Empty() const { return frames_.empty() && actions_.empty(); }

  private:
    std::set<std::uint64_t> frames_;
    std::multimap<std::uint64_t, Action> actions_;
    bool pressesButtons_ = false;
};

}  // namespace lapout
