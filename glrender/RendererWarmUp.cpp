#include "glrender/RendererWarmUp.h"

#include "glrender/FrameScene.h"
#include "glrender/Gl.h"
#include "glrender/Renderer.h"

namespace lapout {

void RendererWarmUp::Run(Renderer& renderer, int width, int height) {
    FrameScene scene;
    scene.newScene = true;
    scene.frameTime = 1.0f / 60.0f;
    scene.camera.eye = {0.0f, 1.0f, -6.0f};
    scene.camera.target = {0.0f, 0.5f, 0.0f};
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    for (const CoursePiece::Kind kind : {CoursePiece::Kind::Platform, CoursePiece::Kind::Trim,
                                         CoursePiece::Kind::LaunchPad, CoursePiece::Kind::Finish}) {
        CoursePiece piece;
        piece.kind = kind;
        piece.size = {4.0f, 0.5f, 2.0f};
        piece.color = grey;
        piece.sinceUsed = 0.1f;
        scene.course.push_back(piece);
    }
    FigureDraw figure;
    figure.position = {0.0f, 0.75f, 0.0f};
    figure.color = grey;
    scene.figures.push_back(figure);
    figure.alpha = 0.5f;  // a ghost goes through the translucent path
    scene.figures.push_back(figure);
    scene.shadows.push_back(ContactShadow{{0.0f, 0.25f, 0.0f}, 0.4f, 1.0f});
    FeedbackEvent landing;
    landing.position = {0.0f, 0.25f, 0.0f};
    landing.color = grey;
    scene.events.push_back(landing);
    renderer.Draw(scene, width, height);

    // The particles the landing started go with the next "new scene".
    FrameScene empty;
    empty.newScene = true;
    renderer.Draw(empty, width, height);
    renderer.EndFrame();
    glFinish();
}

}  // namespace lapout
