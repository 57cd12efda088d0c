#include "runner/DeathExplosion.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace lapout {

void DeathExplosion::SetUp(const Material* material) {
    GameObject& self = gameObject();
    // The burst's own renderer only: particles below it keep their looks.
    if (MeshRenderer* renderer = self.GetComponent<MeshRenderer>()) renderer->SetMaterial(material);
    world().Destroy(self, lifeTime);
}

}  // namespace lapout
