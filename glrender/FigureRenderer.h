#pragma once

#include <string>

#include "glrender/Mesh.h"

namespace lapout {

class LitShader;
struct FigureDraw;

// Draws runner figures: head, torso, arms and legs of capsules and spheres,
// jointed at shoulders, elbows, hips and knees and posed by a FigurePose. A
// figure is one mesh and one draw: each part follows its joint's transform,
// which software GL draws far faster than a draw per part. The
// whole figure takes the runner's colour, lighter on the head and darker on
// hands and feet; eyes show where it faces. The player's figure wears a white
// cap so it stands out among any skins. A figure drawn small (as software
// GL's smaller picture draws them) has fewer facets.
class FigureRenderer {
  public:
    // Below this height on screen, in pixels, a figure is drawn coarse.
    static constexpr float kDetailPixels = 56.0f;

    bool Init(std::string& error);
    // Draws one figure with the lit shader already begun, `pixelsTall` the
    // height it comes out at in the picture drawn. A figure with an alpha
    // below 1 is meant for the translucent pass (see Renderer).
    void Draw(const LitShader& shader, const FigureDraw& figure, float pixelsTall) const;

    // The figure's parts, each baked in the frame of the joint that moves it.
    enum Part {
        kThighLeft,
        kShinLeft,
        kFootLeft,
        kThighRight,
        kShinRight,
        kFootRight,
        kTorso,
        kHead,
        kCap,
        kEyeLeft,
        kPupilLeft,
        kEyeRight,
        kPupilRight,
        kUpperArmLeft,
        kForearmLeft,
        kHandLeft,
        kUpperArmRight,
        kForearmRight,
        kHandRight,
        kPartCount
    };

  private:
    Mesh detailed_, coarse_;
};

}  // namespace lapout
