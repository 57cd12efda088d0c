#include "platform/scene/LoadContext.h"

namespace lapout {

void LoadContext::AddObjectId(const std::string& id, GameObject& object,
                              const std::string& jsonPath) {
    if (!ids_.emplace(id, &object).second) Fail(jsonPath, "duplicate object id \"" + id + "\"");
}

GameObject* LoadContext::FindById(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void LoadContext::ResolveDeferred() {
    // Resolvers may not add resolvers; take the list so a failure leaves it empty.
    auto pending = std::move(deferred_);
    deferred_.clear();
    for (auto& resolve : pending) resolve();
}

}  // namespace lapout
