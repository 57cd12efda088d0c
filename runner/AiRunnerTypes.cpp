#include "runner/AiRunnerTypes.h"

#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "runner/AICharacterController.h"
#include "runner/CharacterMovement.h"
#include "runner/JumpTrigger.h"
#include "runner/PathCreatorJump.h"

namespace lapout {

void RegisterAiRunnerTypes(ComponentRegistry& registry) {
    registry.Add<AICharacterController>("AICharacterController")
        .Requires<CharacterMovement>("CharacterMovement");

    registry.Add<JumpTrigger>("JumpTrigger").Field("probability", &JumpTrigger::probability);

    registry.Add<PathCreatorJump>("PathCreatorJump")
        .Field("createPath", &PathCreatorJump::createPath)
        .Field("jumpTrigger", &PathCreatorJump::jumpTrigger)
        .Field("playerPoint", &PathCreatorJump::playerPoint)
        .Operation("SpawnJumpTrigger", &PathCreatorJump::SpawnJumpTrigger);

    // A computer runner reads the chance from the trigger it enters; a tagged
    // volume without one would be a jump trigger that silently never works.
    registry.AddObjectRule([](const GameObject& object) -> std::optional<std::string> {
        if (object.CompareTag("Jump") && object.GetComponent<JumpTrigger>() == nullptr) {
            return "tagged \"Jump\" but carries no JumpTrigger";
        }
        return std::nullopt;
    });
}

}  // namespace lapout
