#include "frontend/FrameRateSetting.h"

#include <algorithm>

#include "platform/store/PreferenceStore.h"

namespace lapout {

namespace {

// A display that does not say its rate is taken to be the common 60 Hz.
constexpr int kAssumedRefresh = 60;
// With vsync the display paces the frames, and the cap stays just above its
// rate, where it never binds. It only holds when vsync does nothing (a
// virtual display, a driver that ignores it). A cap at exactly the display's
// rate would drift against the refresh and now and then make a frame miss
// its vblank: a visible hitch every minute or so.
constexpr double kBackstopMargin = 1.02;

bool Offered(int value) {
    return std::find(std::begin(FrameRateSetting::kChoices), std::end(FrameRateSetting::kChoices),
                     value) != std::end(FrameRateSetting::kChoices);
}

}  // namespace

std::string FrameRateSetting::Label(int value) {
    if (value == kMatchDisplay) return "Match display";
    if (value == kUnlimited) return "Unlimited";
    return std::to_string(value) + " fps";
}

FrameRateSetting FrameRateSetting::Load(PreferenceStore& store) {
    FrameRateSetting s;
    const int stored = store.GetInt(kKey, kMatchDisplay);
    if (Offered(stored)) s.value = stored;
    return s;
}

void FrameRateSetting::Save(PreferenceStore& store) const {
    if (!store.HasKey(kKey) || store.GetInt(kKey, kMatchDisplay - 2) != value)
        store.SetInt(kKey, value);
}

double FrameRateSetting::Cap(int refreshRate, bool vsyncOn) const {
    if (value == kUnlimited) return 0.0;
    if (value != kMatchDisplay) return value;
    const int rate = refreshRate > 0 ? refreshRate : kAssumedRefresh;
    return vsyncOn ? rate * kBackstopMargin : rate;
}

}  // namespace lapout
