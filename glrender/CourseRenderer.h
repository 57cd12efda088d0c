#pragma once

#include <string>
#include <vector>

#include "glrender/Mesh.h"
#include "view/FrameScene.h"

namespace lapout {

class LitShader;

// Draws the course: platforms and walls with bevelled edges and a bright top
// lip, trims, launch pads that glow and show arrows pointing up (and bounce
// when they throw a runner), and the finish as a chequered gate behind the
// track with a chequered band on the ground's edge.
class CourseRenderer {
  public:
    bool Init(std::string& error);
    void Draw(const LitShader& shader, const std::vector<CoursePiece>& course, float time) const;

  private:
    void DrawLaunchPad(const LitShader& shader, const CoursePiece& pad, float time) const;
    void DrawFinish(const LitShader& shader, const CoursePiece& finish) const;

    Mesh cube_;
};

}  // namespace lapout
