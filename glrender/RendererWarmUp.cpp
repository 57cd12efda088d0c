/*
 * Spreads the renderer's first-use costs over several calls by drawing small made-up scenes
 * through the real Renderer. The only state is next_: 0 means Init is due, 1 to 10 stand for draw
 * steps 0 to 9, and 11 means done. Step runs one of these per call, and Finish loops over whatever
 * remains.
 */
#include "glrender/RendererWarmUp.h"

#include "glrender/Gl.h"
#include "glrender/Renderer.h"
#include "view/FrameScene.h"

namespace lapout {

namespace {

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

FrameScene EmptyScene() {
    FrameScene scene;
    scene.frameTime = 1.0f / 60.0f;
    scene.camera.eye = {0.0f, 1.0f, -6.0f};
    scene.camera.target = {0.0f, 0.5f, 0.0f};
    return scene;
}

FigureDraw Figure(float alpha) {
    FigureDraw figure;
    figure.position = {0.0f, 0.75f, 0.0f};
    figure.color = kGrey;
    figure.alpha = alpha;
    return figure;
}

CoursePiece Piece(CoursePiece::Kind kind) {
    CoursePiece piece;
    piece.kind = kind;
    piece.size = {4.0f, 0.5f, 2.0f};
    piece.color = kGrey;
    piece.sinceUsed = 0.1f;
    return piece;
}

// Has to match the cases of SceneOfStep: a case numbered 10 or above would not run.
constexpr int kDrawSteps = 10;

// The scene of draw step `step`, 0 to kDrawSteps - 1: the sky and its layers
// come with every one.
FrameScene SceneOfStep(int step) {
    FrameScene scene = EmptyScene();
    switch (step) {
        case 0:
            break;  // the sky, its layers and the stretch over the window
        case 1:
            scene.figures.push_back(Figure(1.0f));
            break;
        case 2:
            scene.course.push_back(Piece(CoursePiece::Kind::Platform));
            break;
        case 3:
            scene.course.push_back(Piece(CoursePiece::Kind::Trim));
            break;
        case 4:
            scene.course.push_back(Piece(CoursePiece::Kind::LaunchPad));
            break;
        case 5:
            scene.course.push_back(Piece(CoursePiece::Kind::Finish));
            break;
        case 6:
            scene.shadows.push_back(ContactShadow{{0.0f, 0.25f, 0.0f}, 0.4f, 1.0f});
            break;
        case 7:
            scene.figures.push_back(Figure(0.5f));  // a ghost goes through the translucent path
            break;
        // Renderer::Draw takes in events before it draws, so particles this one emits are drawn
        // within the same step.
        case 8: {
            FeedbackEvent landing;
            landing.position = {0.0f, 0.25f, 0.0f};
            landing.color = kGrey;
            scene.events.push_back(landing);
            break;
        }
        case 9:
            // The particles the landing started go with a "new scene".
            scene.newScene = true;
            break;
        default:
            break;
    }
    return scene;
}

}  // namespace

bool RendererWarmUp::Done() const {
    return next_ > kDrawSteps;
}

bool RendererWarmUp::Step(Renderer& renderer, int width, int height, std::string& error) {
    if (Done()) return true;
    if (next_ == 0) {
        ++next_;
        if (renderer.Init(error)) return true;
        // Past the last step, so that Done holds and no draw step runs on a renderer whose Init
        // failed.
        next_ = kDrawSteps + 1;
        return false;
    }
    const FrameScene scene = SceneOfStep(next_ - 1);
    ++next_;
    renderer.Draw(scene, width, height);
    renderer.EndFrame();
    // Waits until GL has carried out the commands, so their cost falls in this step and not in a
    // later frame.
    glFinish();
    return true;
}

bool RendererWarmUp::Finish(Renderer& renderer, int width, int height, std::string& error) {
    // Ends because each step raises next_, or early on the one failure Step reports, that of Init.
    while (!Done()) {
        if (!Step(renderer, width, height, error)) return false;
    }
    return true;
}

}  // namespace lapout
