/*
 * Drops copies of a template at a marker's current position while recording is on. The first frame
 * makes the holder; each later spawn checks holder, template and marker before it instantiates
 * anything, so a refusal reports its reason and places nothing.
 */
#include "runner/PathCreatorJump.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lapout {

void PathCreatorJump::OnFirstFrame() {
    if (!createPath) return;
    GameObject& holder = world().CreateObject(kHolderName);
    jumpTriggerRoot = holder.Handle();
}

void PathCreatorJump::SpawnJumpTrigger() {
    // With recording off this returns without a message. Switching it on after the first frame
    // gets as far as the holder check and is refused there.
    if (!createPath) return;
    // A copy without a holder would be lost among the course objects, so an
    // incomplete setup places nothing and says why.
    GameObject* holder = jumpTriggerRoot.Get();
    if (holder == nullptr) {
        Refuse("recording was off when the scene started, so there is no \"pathJump\" holder");
        return;
    }
    if (jumpTrigger == nullptr) {
        Refuse("jumpTrigger names no template");
        return;
    }
    const GameObject* point = playerPoint.Get();
    if (point == nullptr) {
        Refuse("playerPoint names no object");
        return;
    }
    GameObject& copy = world().Instantiate(*jumpTrigger, point->Position(), 0.0f);
    copy.SetParent(holder);
}

void PathCreatorJump::Refuse(const std::string& why) const {
    world().diagnostics().Info("PathCreatorJump on \"" + gameObject().Name() + "\": " + why +
                               "; no jump trigger placed");
}

}  // namespace lapout
