/*
 * Holds full-screen ads back by request count and elapsed time, kept per kind since its last show
 * or Start.
 */
#include "platform/ads/AdPacing.h"

namespace lapout {

void AdPacing::Start(float now) {
    interstitial_ = History{0, now};
    rewarded_ = History{0, now};
}

bool AdPacing::Permits(AdKind kind, int requestsCounted, float now) const {
    const Cap& cap = CapOf(kind);
    const History& history = HistoryOf(kind);
    // With a cap of {3, 120}, a third request at 100 seconds fails; a fourth at 120 can pass.
    return requestsCounted >= cap.everyRequests && now - history.lastShow >= cap.minInterval &&
           now - OtherHistory(kind).lastShow >= settings_.fullScreenGap;
}

bool AdPacing::Request(AdKind kind, float now) {
    History& history = HistoryOf(kind);
    ++history.requestsSinceShow;
    return Permits(kind, history.requestsSinceShow, now);
}

bool AdPacing::Allows(AdKind kind, float now) const {
    const History& history = HistoryOf(kind);
    // The + 1 stands for the request not yet made, which stays uncounted.
    return Permits(kind, history.requestsSinceShow + 1, now);
}

void AdPacing::Shown(AdKind kind, float now) {
    HistoryOf(kind) = History{0, now};
}

}  // namespace lapout
