#pragma once

#include <string>
#include <vector>

namespace lapout {

// A list of scripted player actions for unattended runs of the window (the
// smoke test in CI), read from text like
//   "wait 1; press Play; waitfor Game Over; shot over.ppm; quit"
// Steps are separated by ';' or new lines:
//   wait S         let S seconds of game time pass (real time while paused)
//   waitfor TEXT   wait until a shown label or button reads TEXT
//   press LABEL    press the shown button labelled LABEL
//   jump           press jump
//   key NAME       a key: esc, p or f11
//   shot FILE      save a screenshot of the window (PPM)
//   quit           close the window
class SmokeScript {
  public:
    enum class Kind { Wait, WaitFor, Press, Jump, Key, Shot, Quit };
    struct Step {
        Kind kind = Kind::Wait;
        std::string text;
        double seconds = 0.0;
    };

    // False, with `error` naming the step and what is wrong with it.
    static bool Parse(const std::string& text, SmokeScript& out, std::string& error);

    const std::vector<Step>& Steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

}  // namespace lapout
