#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cosmetic/RandomMaterial.h"
#include "cosmetic/RandomMaterialManager.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetLibrary.h"
#include "support/TestWorld.h"

namespace lapout::test {

// Course groups, managers and shipped materials built in code, and a copy of
// the generator to foresee the picks.
class CosmeticFixture : public ::testing::Test {
  protected:
    explicit CosmeticFixture(std::uint64_t seed = 1) : tw(seed) {}

    const Material* Mat(const std::string& name) {
        return tw.assets().LoadMaterial("materials/" + name + ".json");
    }
    std::vector<const Material*> Platforms() {
        return {Mat("platform_sand"), Mat("platform_mint"), Mat("platform_coral"),
                Mat("platform_slate")};
    }
    std::vector<const Material*> Backgrounds() {
        return {Mat("background_sky"), Mat("background_dusk"), Mat("background_lilac"),
                Mat("background_meadow")};
    }
    const Material* Authored() { return Mat("runner_blue"); }

    // A group root with one renderer of its own, showing the authored material.
    RandomMaterial& Group(RandomMaterial::MeshType kind, const std::string& name = "Group") {
        GameObject& o = tw->CreateObject(name);
        auto& group = o.AddComponent<RandomMaterial>();
        group.meshType = kind;
        Renderer(o);
        pending_.push_back(&group);
        return group;
    }

    MeshRenderer& Renderer(GameObject& o) {
        auto& r = o.AddComponent<MeshRenderer>();
        r.material = Authored();
        pending_.push_back(&r);
        return r;
    }

    static const Material* MaterialOf(const RandomMaterial& group) {
        return group.gameObject().GetComponent<MeshRenderer>()->GetMaterial();
    }

    RandomMaterialManager& Manager(std::vector<const Material*> platforms,
                                   std::vector<const Material*> backgrounds) {
        auto& m = tw->CreateObject("Course dresser").AddComponent<RandomMaterialManager>();
        m.platformMaterials = std::move(platforms);
        m.backgroundMaterials = std::move(backgrounds);
        pending_.push_back(&m);
        return m;
    }

    // Runs the creation handlers of everything added since the last call.
    void Create() {
        std::vector<Component*> batch;
        batch.swap(pending_);
        tw->RunCreation(batch);
    }

    Random Foresee() { return tw->random(); }
    bool InStep(Random copy) {
        constexpr std::int32_t kWide = 1 << 30;
        return copy.Range(0, kWide) == tw->random().Range(0, kWide);
    }

    // The diagnostic lines that contain `text`. Broken data is reported
    // there and never in the game's log, which holds only the game's lines.
    std::vector<std::string> LinesWith(const std::string& text) {
        EXPECT_TRUE(tw->log().Lines().empty()) << "a diagnostic reached the game's log";
        std::vector<std::string> out;
        for (const std::string& line : tw->diagnostics().Lines()) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }

    TestWorld tw;

  private:
    std::vector<Component*> pending_;
};

}  // namespace lapout::test
