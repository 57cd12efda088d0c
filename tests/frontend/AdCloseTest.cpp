/*
 * Checks the text on an ad's close control and the played fraction beside it, both derived from
 * the ad's kind, elapsed time, length and closing time.
 */
#include <gtest/gtest.h>

#include "frontend/AdClose.h"
#include "platform/ads/AdTypes.h"

namespace lapout {
namespace {

TEST(AdClose, TheControlSaysWhenAndHowTheAdCloses) {
    struct Case {
        const char* what;
        AdKind kind;
        float elapsed;
        // Counts whole seconds to closableAt, rounded up: at 4.8 s the remaining 0.2 s still reads
        // 1.
        const char* label;
        // Measured against the full duration, not closableAt, and capped: 4.8 / 10 gives 0.48,
        // while 12 / 10 gives 1.
        float progress;
    };
    // Ten seconds long, closable after five.
    const Case cases[] = {
        {"just shown", AdKind::Interstitial, 0.0f, "Close in 5", 0.0f},
        {"a part second left", AdKind::Interstitial, 4.8f, "Close in 1", 0.48f},
        {"interstitial, closable", AdKind::Interstitial, 5.0f, "Close", 0.5f},
        {"rewarded, closable early", AdKind::Rewarded, 5.0f, "Skip", 0.5f},
        {"rewarded, played out", AdKind::Rewarded, 12.0f, "Close", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownAd ad;
        ad.kind = c.kind;
        ad.elapsed = c.elapsed;
        ad.duration = 10.0f;
        ad.closableAt = 5.0f;
        EXPECT_EQ(AdClose::Label(ad), c.label);
        EXPECT_FLOAT_EQ(AdClose::Progress(ad), c.progress);
    }
    ShownAd endless;
    endless.duration = 0.0f;
    EXPECT_EQ(AdClose::Progress(endless), 1.0f) << "an ad without a length shows as played";
}

}  // namespace
}  // namespace lapout
