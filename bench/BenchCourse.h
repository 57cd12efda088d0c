/*
 * Turns the plain pieces and start points from GenerateCourse into live objects, all within the
 * constructor, so a caller only has to take world() and run it. Solid pieces become bare box
 * colliders, while triggers and runners are instances of four templates loaded beforehand. The
 * registry, asset library and world live together in the course, each built from the ones before
 * it.
 */
#pragma once

// The generated course (bench/CourseGenerator.h) built in a world from the
// game's own templates, with a computer runner at every start: what the frame
// and scene-load benchmarks run on.

#include <memory>

#include "app/game/GameTypes.h"
#include "bench/CourseGenerator.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "runner/AICharacterController.h"
#include "runner/CharacterMovement.h"
#include "runner/DirectionTrigger.h"
#include "runner/JumpTrigger.h"

namespace lapout::bench {

class Course {
  public:
    // The comma expression fills the registry before the asset library receives it. The world's
    // last argument is a constant, so repeated runs start from the same value.
    explicit Course(int runners)
        : assets_(LAPOUT_BENCH_ASSETS, (RegisterGameTypes(registry_), registry_)),
          world_(std::make_unique<World>(registry_, assets_, 7)) {
        jumpTemplate_ = assets_.LoadTemplate("templates/jump_trigger.json");
        directionTemplate_ = assets_.LoadTemplate("templates/direction_trigger.json");
        padTemplate_ = assets_.LoadTemplate("templates/launch_pad.json");
        runnerTemplate_ = assets_.LoadTemplate("templates/runner.json");
        // Eight runners fill a lane: Course(10) builds two, with eight runners in the first and
        // two in the second.
        for (const CourseLane& lane : GenerateCourse(runners)) {
            for (const CoursePiece& piece : lane.pieces) Build(piece);
            for (Vec3 start : lane.runnerStarts) AddRunner(start);
        }
    }

    World& world() { return *world_; }

  private:
    void Box(const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = world_->CreateObject(name);
        o.SetPosition(centre);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        // The size is set first, so creation already sees the final box.
        world_->RunCreation({&box});
    }

    void Build(const CoursePiece& piece) {
        switch (piece.kind) {
            case PieceKind::Floor:
                Box("Floor", piece.at, piece.size);
                break;
            case PieceKind::Wall:
                Box("Wall", piece.at, piece.size);
                break;
            case PieceKind::Hurdle:
                Box("Hurdle", piece.at, piece.size);
                break;
            case PieceKind::TurnRight:
                Turn(piece.at, DirectionTrigger::right);
                break;
            case PieceKind::TurnLeft:
                Turn(piece.at, DirectionTrigger::left);
                break;
            case PieceKind::Jump:
                // Replaces the template's probability with the piece's own: 100 beside hurdles, 30
                // for the chance jumps.
                world_->Instantiate(*jumpTemplate_, piece.at, 0.0f)
                    .GetComponent<JumpTrigger>()
                    ->probability = piece.jumpProbability;
                break;
            case PieceKind::LaunchPad:
                world_->Instantiate(*padTemplate_, piece.at, 0.0f);
                break;
        }
    }

    void Turn(Vec3 at, DirectionTrigger::Direction direction) {
        world_->Instantiate(*directionTemplate_, at, 0.0f)
            .GetComponent<DirectionTrigger>()
            ->direction = direction;
    }

    void AddRunner(Vec3 at) {
        GameObject& runner = world_->Instantiate(*runnerTemplate_, at, 90.0f);
        auto& ai = runner.AddComponent<AICharacterController>();
        // Only the component added by hand is passed here, and the runner is unfrozen after that.
        world_->RunCreation({&ai});
        runner.GetComponent<CharacterMovement>()->Unfreze();
    }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse, so
    // the world goes before the assets and registry it was given.
    ComponentRegistry registry_;
    AssetLibrary assets_;
    std::unique_ptr<World> world_;
    const TemplateAsset* jumpTemplate_ = nullptr;
    const TemplateAsset* directionTemplate_ = nullptr;
    const TemplateAsset* padTemplate_ = nullptr;
    const TemplateAsset* runnerTemplate_ = nullptr;
};

}  // namespace lapout::bench
