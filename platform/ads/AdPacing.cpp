#include "platform/ads/AdPacing.h"

namespace lapout {

void AdPacing::Start(float now) {
    interstitial_ = History{0, now};
    rewarded_ = History{0, now};
}

bool AdPacing::Permits(const Cap& cap, const History& history, int requestsCounted, float now) {
    return requestsCounted >= cap.everyRequests && now - history.lastShow >= cap.minInterval;
}

bool AdPacing::Request(AdKind kind, float now) {
    History& history = HistoryOf(kind);
    ++history.requestsSinceShow;
    return Permits(CapOf(kind), history, history.requestsSinceShow, now);
}

bool AdPacing::Allows(AdKind kind, float now) const {
    const History& history = HistoryOf(kind);
    return Permits(CapOf(kind), history, history.requestsSinceShow + 1, now);
}

void AdPacing::Shown(AdKind kind, float now) {
    HistoryOf(kind) = History{0, now};
}

}  // namespace lapout
