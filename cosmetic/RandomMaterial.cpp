/*
 * Puts one material on the mesh renderers found through the component's own object, replacing what
 * they wore.
 */
#include "cosmetic/RandomMaterial.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace lapout {

void RandomMaterial::ApplyMaterial(const Material* material) {
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        renderer->SetMaterial(material);
    }
}

}  // namespace lapout
