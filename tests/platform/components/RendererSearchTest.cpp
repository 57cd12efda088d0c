/*
 * One object tree is searched for renderers in four ways: first match or all matches, with
 * inactive objects skipped or included. Each renderer's mesh carries its object's name, so the
 * results can be compared as plain lists of names in search order.
 */
#include <vector>

#include "ComponentFixture.h"
#include "platform/render/MeshRenderer.h"

namespace lapout::test {
namespace {

using RendererSearchTest = ComponentFixture;

// root
//   hidden (inactive, renderer)
//     hiddenChild (renderer)
//   body
//     bodyChild (renderer)
//   hat (renderer)
TEST_F(RendererSearchTest, SearchIsDepthFirstAndTheActiveOnlyVariantSkipsHiddenBranches) {
    LoadObjects(R"([{"name": "root", "children": [
        {"name": "hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "hidden"}],
         "children": [{"name": "hiddenChild", "components": [{"type": "MeshRenderer", "mesh": "hiddenChild"}]}]},
        {"name": "body", "children": [
            {"name": "bodyChild", "components": [{"type": "MeshRenderer", "mesh": "bodyChild"}]}]},
        {"name": "hat", "components": [{"type": "MeshRenderer", "mesh": "hat"}]}]}])");
    GameObject& root = *world.FindByName("root");
    auto meshes = [](const std::vector<MeshRenderer*>& found) {
        std::vector<std::string> out;
        for (const MeshRenderer* r : found) out.push_back(r->mesh);
        return out;
    };

    ASSERT_NE(root.GetComponentInChildren<MeshRenderer>(), nullptr);
    // The object "hiddenChild" is not marked inactive itself, but its parent is, and that cuts off
    // the whole branch. The first match is therefore "bodyChild", which comes before "hat" because
    // the search goes down into "body" before moving on.
    EXPECT_EQ(root.GetComponentInChildren<MeshRenderer>()->mesh, "bodyChild");
    EXPECT_EQ(root.GetComponentInChildren<MeshRenderer>(true)->mesh, "hidden");
    EXPECT_EQ(meshes(root.GetComponentsInChildren<MeshRenderer>()),
              (std::vector<std::string>{"bodyChild", "hat"}));
    EXPECT_EQ(meshes(root.GetComponentsInChildren<MeshRenderer>(true)),
              (std::vector<std::string>{"hidden", "hiddenChild", "bodyChild", "hat"}));
}

}  // namespace
}  // namespace lapout::test
