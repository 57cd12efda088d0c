#include "desktop/DesktopOnline.h"

#include <algorithm>
#include <cmath>

#include "app/GameRuntime.h"
#include "desktop/ScreenDimmer.h"
#include "frontend/NamePrompt.h"
#include "frontend/PlaySession.h"
#include "platform/ui/UIButton.h"

namespace lapout {

namespace {

// Online frames the clock owes while others' input is late are run once it
// comes, so this machine catches up with the others; a longer wait forgets
// the rest rather than racing through a burst.
constexpr int kMostOwedOnlineFrames = 12;

}  // namespace

DesktopOnline::DesktopOnline(GameRuntime& runtime, PlaySession& play,
                             std::filesystem::path bugReportDir)
    : runtime_(runtime), play_(play), bugReportDir_(std::move(bugReportDir)) {}

DesktopOnline::~DesktopOnline() = default;

void DesktopOnline::LoadForm() {
    friends_.SetForm(FriendsForm::Load(runtime_.preferences()));
}

bool DesktopOnline::Join(const FriendsForm::Request& request, std::string& error) {
    FriendsForm::Request asked = request;
    if (asked.sceneIndex < 0) asked.sceneIndex = RoomLevel();
    online_ = OnlineRace::Open(runtime_, asked, bugReportDir_, error);
    if (!online_) return false;
    play_.SetOnline(true);
    play_.KeepOnlineReplay(std::nullopt);
    raceLoad_.reset();
    owed_ = 0;
    clock_.Reset();
    return true;
}

void DesktopOnline::Update() {
    if (pendingFriends_) {
        Choose(*pendingFriends_);
        pendingFriends_.reset();
    }
    if (pendingLeave_) {
        pendingLeave_ = false;
        Leave();
    }
    if (online_) online_->Poll();
}

int DesktopOnline::Step(double realSeconds) {
    World& world = runtime_.world();
    // The room's next race, or this one again after a rejoin, is the room's
    // load too: only a load of the window's own ends the online race.
    if (!raceLoad_ || online_->status().loads != roomLoads_) {
        raceLoad_ = world.SceneLoadCount();
        roomLoads_ = online_->status().loads;
        owed_ = 0;
        clock_.Reset();
    }
    owed_ = std::min(owed_ + clock_.Advance(realSeconds), kMostOwedOnlineFrames);
    const int ran = online_->Step(owed_, [this] {
        double largest = -1.0;
        for (const OnlineSession::Correction& c : online_->TakeCorrections()) {
            play_.SmoothCorrection(c.object, c.drawnMinusTrue);
            const Vec3 d = c.drawnMinusTrue;
            largest = std::max(largest, std::sqrt(static_cast<double>(d.x * d.x + d.y * d.y + d.z * d.z)));
        }
        if (largest >= 0.0) correctionJumps_.push_back(largest);
        play_.AfterFrameRunElsewhere();
    });
    owed_ -= ran;
    // The result panel's own controls load another scene: the online race
    // is over on this machine.
    if (world.SceneLoadCount() != *raceLoad_) End();
    return ran;
}

// Behind the others, the newest frame is the one to show.
float DesktopOnline::Alpha() const {
    return owed_ > 0 ? 1.0f : static_cast<float>(clock_.Alpha());
}

void DesktopOnline::End() {
    online_.reset();
    play_.SetOnline(false);
}

void DesktopOnline::Leave() {
    End();
    if (play_.InRace()) runtime_.world().LoadScene(0);
}

std::int32_t DesktopOnline::RoomLevel() const {
    return play_.ReachedLevel();
}

void DesktopOnline::OpenFriends() {
    friendsOpen_ = true;
    friends_.AskName(NamePrompt::Wanted(runtime_.world()));
}

bool DesktopOnline::FriendsButtonWanted() const {
    return !online_ && !friendsOpen_ && !play_.InRace();
}

void DesktopOnline::DrawFriends(float width, float height, float scale) {
    ScreenDimmer::Draw(width, height);
    const FriendsPanel::Choice choice = friends_.Draw(width, height, scale, RoomLevel());
    if (choice != FriendsPanel::Choice::None) pendingFriends_ = choice;
}

void DesktopOnline::DrawRoom(const UiTheme& theme, float width, float height, float scale) {
    if (online_ && online_->Draw(theme, width, height, scale) == OnlineRace::Choice::Leave)
        pendingLeave_ = true;
}

bool DesktopOnline::PressFriends(const std::string& label) {
    const FriendsPanel::Choice choice = FriendsPanel::FromLabel(label);
    if (choice == FriendsPanel::Choice::None) return false;
    pendingFriends_ = choice;
    return true;
}

bool DesktopOnline::PressRoom(const std::string& label) {
    if (!online_ || !online_->TextShown(label)) return false;
    if (online_->Press(label) == OnlineRace::Choice::Leave) pendingLeave_ = true;
    return true;
}

bool DesktopOnline::TextShown(const std::string& text) const {
    return (friendsOpen_ && friends_.TextShown(text)) || (online_ && online_->TextShown(text));
}

void DesktopOnline::PressJump(bool adOnScreen) {
    if (online_ && online_->RaceLoaded() && !adOnScreen) online_->PressJump();
}

void DesktopOnline::Escape() {
    if (!online_) return;
    if (online_->RaceLoaded()) {
        online_->ToggleLeaveOffer();
    } else {
        pendingLeave_ = true;  // the lobby has nothing to lose
    }
}

void DesktopOnline::Choose(FriendsPanel::Choice choice) {
    FriendsForm::Action action = FriendsForm::Action::Create;
    switch (choice) {
        case FriendsPanel::Choice::None:
            return;
        case FriendsPanel::Choice::Close:
            friendsOpen_ = false;
            friends_.SetError({});
            return;
        case FriendsPanel::Choice::Create:
            action = FriendsForm::Action::Create;
            break;
        case FriendsPanel::Choice::Join:
            action = FriendsForm::Action::Join;
            break;
        case FriendsPanel::Choice::Host:
            action = FriendsForm::Action::Host;
            break;
        case FriendsPanel::Choice::SaveName: {
            if (!friends_.AskingName()) return;
            std::string error;
            if (const auto name = NamePrompt::Accept(friends_.TypedName(), error)) {
                NamePrompt::Save(runtime_.world(), *name);
                friends_.AskName(false);
            } else {
                friends_.SetError(error);
            }
            return;
        }
    }
    if (friends_.AskingName()) return;  // a script's press of the form under the question
    std::string error;
    const std::optional<FriendsForm::Request> request =
        friends_.form().Make(action, RoomLevel(), error);
    if (!request) {
        friends_.SetError(error);
        return;
    }
    friends_.form().SaveServer(runtime_.preferences());
    if (!Join(*request, error)) {
        friends_.SetError(error);
        return;
    }
    friends_.SetError({});
    friendsOpen_ = false;
}

bool DesktopOnline::DivertedPress(UIButton& button) {
    if (!Racing()) return false;
    // The on-screen jump control makes the runner jump at once; online the
    // press must go through the session, to land on the same frame on every
    // machine.
    if (button.onClick.component == "CharacterMovement" && button.onClick.operation == "Jump") {
        PressJump(play_.AdOnScreen());
        return true;
    }
    // Any other control is the result panel's (the menu, the next race, the
    // replay, once this player is out or the race is over): it ends the
    // online race here. From then on the window runs the game on its own, so
    // a server that has gone cannot hold the panel's scene change up, and
    // nothing done here can put this machine out of step with the others.
    play_.KeepOnlineReplay(online_->RaceReplay());
    End();
    return false;
}

}  // namespace lapout
