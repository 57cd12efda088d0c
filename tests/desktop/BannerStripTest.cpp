#ifdef LAPOUT_HAS_DESKTOP

#include <gtest/gtest.h>

#include "app/GameRuntime.h"
#include "desktop/AdOverlay.h"
#include "frontend/CanvasLayout.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInputField.h"

namespace lapout {
namespace {

// Once a race has shown the bottom banner it stays up, in the menu too. A
// control under it could not be reached (the banner takes the clicks on its
// strip), so no shipped scene may put one there, shown at load or later
// (the game-over panel, the consent dialog).
TEST(BannerStrip, NoShippedControlLiesUnderTheBottomBanner) {
    GameRuntime::Config config;
    config.assetsDir = LAPOUT_TEST_ASSETS;
    config.openUrls = false;
    GameRuntime runtime(config);
    const float stripTop = CanvasLayout::kHeight - AdOverlay::kBannerHeight;
    for (std::int32_t index = 0; index < runtime.build().Count(); ++index) {
        runtime.world().LoadSceneNow(index);
        for (GameObject* object : runtime.world().Objects()) object->SetActive(true);
        for (const PlacedWidget& w : CanvasLayout::Place(runtime.world())) {
            if (w.object->GetComponent<UIButton>() == nullptr &&
                w.object->GetComponent<UIInputField>() == nullptr)
                continue;
            EXPECT_LE(w.rect.y + w.rect.height, stripTop)
                << "scene " << index << ": " << w.object->Name() << " reaches into the banner";
        }
    }
}

}  // namespace
}  // namespace lapout

#endif
