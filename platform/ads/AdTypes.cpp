/*
 * Maps the ad enums to fixed strings; each function tests for one value and gives any other the
 * second name.
 */
#include "platform/ads/AdTypes.h"

namespace lapout {

const char* AdKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

const char* BannerPositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

const char* BannerSizeName(BannerSize size) {
    return size == BannerSize::Standard ? "standard" : "full_width_adaptive";
}

}  // namespace lapout
