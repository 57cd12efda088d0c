#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Assets.h"

namespace lapout {

class GameObject;

// Authoring aid: while recording, each SpawnJumpTrigger drops a copy of the
// jump-trigger template where `playerPoint` is at that moment and gathers the
// copies under one "pathJump" holder, from which a course author takes them.
class PathCreatorJump : public Component {
  public:
    // Recording must be on from the start of the scene: the holder is made on
    // the first frame only.
    bool createPath = false;
    const TemplateAsset* jumpTrigger = nullptr;
    ObjectRef playerPoint;

    void OnFirstFrame() override;
    void SpawnJumpTrigger();

    // The holder made on the first frame, or nullptr.
    GameObject* Holder() const { return jumpTriggerRoot.Get(); }

    static constexpr const char* kHolderName = "pathJump";

  private:
    void Refuse(const std::string& why) const;

    ObjectRef jumpTriggerRoot;
};

}  // namespace lapout
