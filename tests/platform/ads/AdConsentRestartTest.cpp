// The consent answer outlives the run: a new service on the same store file
// finds it.
#include <gtest/gtest.h>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "tests/platform/store/TempDir.h"

namespace lapout {
namespace {

TEST(AdConsentRestart, AnAnswerRecordedInOneRunIsFoundByTheNext) {
    for (bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        testing::TempDir dir;
        Log log;
        {
            // The inner scope destroys the first service and store before the same directory is
            // opened again, so the answer can only come from disk.
            auto store = SqlitePreferenceStore::Open(dir.Path(), log);
            AdMediationService ads(*store, log);
            EXPECT_FALSE(ads.ConsentRecorded());
            ads.RecordConsent(granted);
        }
        auto store = SqlitePreferenceStore::Open(dir.Path(), log);
        AdMediationService ads(*store, log);
        EXPECT_TRUE(ads.ConsentRecorded());
        // Personalised follows the stored answer only after initialisation.
        ads.Initialise();
        EXPECT_EQ(ads.Personalised(), granted);
        // Granted is stored as 1 and refused as 2, which leaves the default 0 to mean that nothing
        // was found.
        EXPECT_EQ(store->GetInt(AdMediationService::kConsentKey, 0), granted ? 1 : 2);
        EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
}  // namespace lapout
