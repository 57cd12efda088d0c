#include "glrender/PortraitFraming.h"

#include <algorithm>
#include <cmath>

namespace lapout {

namespace {

// Narrower than this the screen is a sliver; the view stops pulling back
// rather than shrink the runner to nothing.
constexpr float kNarrowest = 0.3f;

float Length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

float PortraitFraming::DistanceScale(float aspect) {
    if (!(aspect < 1.0f)) return 1.0f;  // landscape, square, and a NaN from an empty window
    const float a = std::max(aspect, kNarrowest);
    return 1.0f / (a * a);
}

CameraView PortraitFraming::Apply(const CameraView& view, float aspect) {
    const float scale = DistanceScale(aspect);
    if (scale == 1.0f) return view;
    CameraView pulled = view;
    pulled.eye = view.target + (view.eye - view.target) * scale;
    return pulled;
}

float PortraitFraming::PullBack(const CameraView& view, float aspect) {
    return (DistanceScale(aspect) - 1.0f) * Length(view.eye - view.target);
}

}  // namespace lapout
