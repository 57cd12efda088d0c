#pragma once

#include <string>

namespace lapout {

class PreferenceStore;

// The player's choice of frame rate, kept in the preference store, and what
// it means for the window: whether to wait for the display's refresh (vsync)
// and which cap the frame pacer keeps.
class FrameRateSetting {
  public:
    static constexpr const char* kKey = "Frame Rate";
    // Stored values: a cap in frames per second, or one of these.
    static constexpr int kMatchDisplay = 0;
    static constexpr int kUnlimited = -1;

    int value = kMatchDisplay;

    // The choices the settings offer, in the order shown.
    static constexpr int kChoices[] = {kMatchDisplay, 60, 30, kUnlimited};
    static std::string Label(int value);

    // A missing key, a value of another type or one the settings never offer
    // reads as "match the display".
    static FrameRateSetting Load(PreferenceStore& store);
    void Save(PreferenceStore& store) const;

    // Whether to ask the display to pace the frames.
    bool WantsVsync() const { return value == kMatchDisplay; }
    // The frame pacer's cap in frames per second, 0 for none. `refreshRate`
    // is the display's, 0 when it is not known; `vsyncOn` whether the window
    // took the request for vsync.
    double Cap(int refreshRate, bool vsyncOn) const;
};

}  // namespace lapout
