#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace lapout {

// Computer runners draw their skins with replacement, so two or three of
// them often wear the same colour and cannot be told apart on screen. The
// view gives each further runner of a colour its own shade (darker, then
// lighter) of that skin. Which runner gets which shade is settled when the
// view first sees it and kept for the scene, so nobody changes colour when
// another runner is out. It only changes what is drawn, never the material.
class SkinShades {
  public:
    // The colour to draw the runner `key` (MotionHistory::Key) in, whose
    // skin is `skin`.
    Color For(std::uint64_t key, Color skin);
    // A new scene: every runner is seen afresh.
    void Clear();

    // The shade of the `rank`th runner (0: the first) to wear a colour.
    static Color Shade(Color skin, int rank);

  private:
    struct Worn {
        Color skin;
        int count = 0;
    };
    std::unordered_map<std::uint64_t, Color> given_;
    std::vector<Worn> worn_;
};

}  // namespace lapout
