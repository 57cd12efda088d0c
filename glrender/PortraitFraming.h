#pragma once

#include "view/FrameScene.h"

namespace lapout {

// The view on a screen held upright. The camera rig frames the course for a
// landscape screen; taller than wide, the same field of view would crop the
// course to a strip around the runner, with the runner at the left edge and
// nothing ahead. Instead the eye pulls back along its own line of sight, so
// that the view spans as much course across as the same screen held
// sideways shows, and the runner keeps its landscape place (about a third of
// the width, the look-ahead in front of it). Landscape and square screens
// keep the rig's view exactly. Only the view moves: nothing here reaches the
// logic's camera or a trace.
class PortraitFraming {
  public:
    // How many times its landscape distance the eye stands from what it looks
    // at, for a screen of `aspect` (width / height): 1 from square up, and
    // 1 / aspect² upright, where a view of the rig's field of view spans
    // 1 / aspect times the height across, as the screen held sideways does.
    static float DistanceScale(float aspect);
    // `view` pulled back for `aspect`; `view` itself when nothing changes.
    static CameraView Apply(const CameraView& view, float aspect);
    // World units the eye moved back: fog starts and ends that much further
    // away, so the course looks as clear as in landscape.
    static float PullBack(const CameraView& view, float aspect);
};

}  // namespace lapout
