/*
 * Draws the window's screens over one another and sends scripted presses to the right one. Stack
 * condenses the state of the play session and the online room into a ScreenStack; Draw paints that
 * stack from the back to the front, while Press searches it from the front to the back. Clicks and
 * scripted presses end in the same places: a pause panel choice or a request for the panel is kept
 * in a member until the caller takes it, and other presses go directly to the replay, the ads, the
 * online room or the game's own buttons.
 */
#include "desktop/DesktopScreens.h"

#include <imgui.h>

#include "app/GameRuntime.h"
#include "desktop/AdBreakScreens.h"
#include "desktop/AdOverlay.h"
#include "desktop/DesktopOnline.h"
#include "desktop/FriendsPanel.h"
#include "desktop/GameWindow.h"
#include "desktop/GhostMarker.h"
#include "desktop/PausePanel.h"
#include "desktop/PlayerMarker.h"
#include "desktop/SaveNotice.h"
#include "desktop/ScreenDimmer.h"
#include "desktop/WatchBar.h"
#include "frontend/CanvasLayout.h"
#include "frontend/PlaySession.h"
#include "glrender/Renderer.h"
#include "platform/ui/UIButton.h"

namespace lapout {

using Screen = ScreenStack::Screen;

DesktopScreens::DesktopScreens(GameRuntime& runtime, GameWindow& window, PlaySession& play,
                               DesktopOnline& online, Renderer& renderer)
    : runtime_(runtime), window_(window), play_(play), online_(online), renderer_(renderer) {}

// The notice is read once here; drawing and TextShown both use the kept text.
void DesktopScreens::Start() {
    ui_.SetTheme(theme_);
    saveNotice_ = runtime_.SaveNotice();
}

// The result is a snapshot of this moment. DrawScreen and PressOn act on the live session while
// following it, so build a new one after anything that opens or closes a screen.
ScreenStack DesktopScreens::Stack() const {
    ScreenStack::Facts facts;
    facts.watching = play_.Watching() != nullptr;
    facts.paused = play_.Paused();
    facts.friendsOpen = online_.FriendsOpen();
    facts.online = online_.Open();
    facts.onlineRacing = online_.Racing();
    facts.adOnScreen = play_.AdOnScreen();
    facts.inRace = play_.InRace();
    facts.raceDecided = !play_.CornerControlWanted();
    return ScreenStack(facts);
}

// Walks TopFirst in reverse, so the top screen is drawn last and lies over the others.
void DesktopScreens::Draw(const ScreenStack& stack, float width, float height, float alpha,
                          bool padFocus, const std::function<void()>& drawWorld,
                          const std::function<void()>& controlsRows) {
    const float scale = CanvasLayout::FitWindow(width, height).scale;
    // CornerButton only ever sets this flag, so it has to be cleared before each frame's buttons
    // are drawn, or the pointer would seem to stay on one for good.
    cornerHovered_ = false;
    const auto& screens = stack.TopFirst();
    for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
        DrawScreen(*screen, stack, width, height, scale, alpha, padFocus, drawWorld, controlsRows);
    }
}

void DesktopScreens::DrawScreen(Screen screen, const ScreenStack& stack, float width, float height,
                                float scale, float alpha, bool padFocus,
                                const std::function<void()>& drawWorld,
                                const std::function<void()>& controlsRows) {
    switch (screen) {
        case Screen::Watch: {
            // Watching() must not be null here: the stack passed in has to come from a time when
            // the replay was still open.
            WatchMode& watch = *play_.Watching();
            ui_.Build(watch.world(), width, height, false, true);
            ScreenControls controls = ui_.Controls();
            // The strip under the watch bar is added to the controls before the player marker gets
            // them, so the marker knows of the bar as well as the canvas.
            controls.AddBottomStrip(WatchBar::kHeight * scale);
            PlayerMarker::Draw(*ImGui::GetBackgroundDrawList(), watch.world(), watch.motion(),
                               renderer_.ViewProjection(), watch.DrawnAlpha(), controls, scale);
            watch.Apply(WatchBar::Draw(watch.Controls(), width, height, scale));
            return;
        }
        case Screen::Menu:
        case Screen::Race:
        case Screen::Result: {
            World& world = runtime_.world();
            ui_.Build(world, width, height, stack.TakesPresses(screen));
            // Read after Build, which has just laid out the canvas that ModalShown is asked about.
            // The corner buttons need a menu or race screen that takes presses, no online room and
            // no modal.
            const bool cornerShown = screen != Screen::Result && stack.TakesPresses(screen) &&
                                     !online_.Open() && !ui_.ModalShown();
            const ScreenControls controls = Controls(cornerShown, width, scale);
            // The race is framed above the controls along the bottom.
            renderer_.SetBottomBand(controls.BandShare());
            // The widgets tell whether the world shows; what marks it comes after.
            drawWorld();
            PlayerMarker::Draw(*ImGui::GetBackgroundDrawList(), world, play_.motion(),
                               renderer_.ViewProjection(), alpha, controls, scale);
            if (const GhostRace* ghost = play_.Ghost())
                GhostMarker::Draw(*ImGui::GetBackgroundDrawList(), *ghost,
                                  renderer_.ViewProjection(), width, height, scale);
            const bool adShown = AdOverlay::Draw(runtime_.ads(), width, height, scale);
            SaveNotice::Draw(saveNotice_, theme_, width);
            // A pad's D-pad needs a window to move in; the canvas holds the controls.
            if (padFocus && !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow))
                ImGui::SetWindowFocus(adShown ? "##fullscreen-ad" : "##canvas");
            // A pointer or a finger has no Esc key: the same panel from a corner
            // control, and online races from the menu, below it; neither while
            // a dialog's backdrop (the consent question) takes every press.
            if (!cornerShown) return;
            if (CornerButton("##panel-button", play_.CornerControlLabel(), kPanelButtonWidth,
                             kPanelButtonTop, width, scale))
                pauseAsked_ = true;
            // When the button is not wanted, the short circuit means its window is not created at
            // all this frame.
            if (online_.FriendsButtonWanted() &&
                CornerButton("##friends-button", FriendsPanel::kTitle, kFriendsButtonWidth,
                             kFriendsButtonTop, width, scale))
                online_.OpenFriends();
            return;
        }
        case Screen::Ad:
            return;  // the ad service's pictures are drawn with the game's screen
        case Screen::Friends:
            online_.DrawFriends(width, height, scale);
            return;
        case Screen::Lobby:
        case Screen::OnlineRace:
            online_.DrawRoom(theme_, width, height, scale);
            return;
        case Screen::Pause:
            DrawPausePanel(width, height, scale, controlsRows);
            return;
    }
}

// The panel works on local copies of the levels and looks, and a copy goes back to the session
// only when its changed flag is set. A frame without a press leaves a choice that nobody has taken
// yet in place.
void DesktopScreens::DrawPausePanel(float width, float height, float scale,
                                    const std::function<void()>& controlsRows) {
    ScreenDimmer::Draw(width, height);
    VolumeSettings levels = play_.Levels();
    LookSettings looks = play_.Looks();
    SettingsPanel::Rows changes;
    const PausePanel::Choice choice =
        PausePanel::Draw(play_.PanelMode(), width, height, scale, levels, looks,
                         window_.Fullscreen(), changes, controlsRows);
    if (changes.levelsChanged) play_.SetLevels(levels);
    if (changes.looksChanged) play_.SetLooks(looks);
    if (choice != PausePanel::Choice::None) choice_ = choice;
}

// Places a box 12 canvas units from the right edge, in window pixels. A button 100 units wide in a
// window 1600 wide at scale 2 gets a width of 200 and starts at 1600 - 200 - 24 = 1376.
CanvasRect DesktopScreens::CornerBox(float width, float top, float windowWidth, float scale) {
    const float w = width * scale;
    return {windowWidth - w - 12.0f * scale, top * scale, w, kCornerButtonHeight * scale};
}

// Lists the areas that controls occupy this frame. The conditions and boxes must match what
// DrawScreen draws: both use CornerBox and FriendsButtonWanted, so a change to one side alone
// would reserve space where no button is, or miss one.
ScreenControls DesktopScreens::Controls(bool cornerShown, float width, float scale) const {
    ScreenControls controls = ui_.Controls();
    if (cornerShown) {
        controls.AddControl(CornerBox(kPanelButtonWidth, kPanelButtonTop, width, scale));
        if (online_.FriendsButtonWanted())
            controls.AddControl(CornerBox(kFriendsButtonWidth, kFriendsButtonTop, width, scale));
    }
    // Only a banner along the bottom takes a strip; with none, or one placed elsewhere, nothing is
    // added.
    if (const auto banner = runtime_.ads().CurrentBanner();
        banner && banner->position == BannerPosition::Bottom)
        controls.AddBottomStrip(AdOverlay::kBannerHeight * scale);
    return controls;
}

// Each button is an ImGui window of its own, so the id must differ between buttons shown together.
// Returns true in the frame the button is pressed.
bool DesktopScreens::CornerButton(const char* id, const char* label, float width, float top,
                                  float windowWidth, float scale) {
    const CanvasRect box = CornerBox(width, top, windowWidth, scale);
    const float w = box.width;
    const float h = box.height;
    ImGui::SetNextWindowPos(ImVec2(box.x, box.y));
    ImGui::SetNextWindowSize(ImVec2(w, h));
    // Without padding the button fills its window exactly, so the clickable area equals the box
    // that Controls reserves. The push must be matched by the pop below.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    const bool pressed = ImGui::Button(label, ImVec2(w, h));
    // Refers to the item just submitted, so it must directly follow the button. The or keeps a
    // hover found on the other corner button.
    cornerHovered_ = cornerHovered_ || ImGui::IsItemHovered();
    ImGui::End();
    ImGui::PopStyleVar();
    return pressed;
}

// The first screen that knows the label takes the press. A screen that covers those below ends the
// search, so a script cannot press what a covering panel hides; false means no reachable screen
// had the label.
bool DesktopScreens::Press(const ScreenStack& stack, const std::string& label) {
    for (Screen screen : stack.TopFirst()) {
        if (PressOn(screen, label)) return true;
        if (ScreenStack::Covers(screen)) return false;
    }
    return false;
}

bool DesktopScreens::PressOn(Screen screen, const std::string& label) {
    switch (screen) {
        case Screen::Watch:
            return play_.Watching()->Press(label);
        case Screen::Pause: {
            // The same label can only match what the panel offers in its current mode; the choice
            // is then stored just as a click's would be.
            const PausePanel::Choice choice = PausePanel::FromLabel(play_.PanelMode(), label);
            if (choice == PausePanel::Choice::None) return false;
            choice_ = choice;
            return true;
        }
        case Screen::Lobby:
        case Screen::OnlineRace:
            return online_.PressRoom(label);
        case Screen::Friends:
            return online_.PressFriends(label);
        case Screen::Ad:
            return AdOverlay::Press(runtime_.ads(), label);
        case Screen::Menu:
        case Screen::Race:
        case Screen::Result:
            // The corner controls are matched before the canvas, so a canvas button with the same
            // label would not be reached.
            if (label == FriendsPanel::kTitle && online_.FriendsButtonWanted()) {
                online_.OpenFriends();
                return true;
            }
            if (label == play_.CornerControlLabel()) {
                pauseAsked_ = true;
                return true;
            }
            if (UIButton* button = ui_.ShownButton(label)) {
                // A diverted press has been handled by the online race already. Otherwise the
                // button is pressed here, even if DivertedPress has just ended that race, and both
                // cases count as taken.
                if (!online_.DivertedPress(*button)) button->Press();
                return true;
            }
            return false;
    }
    return false;
}

bool DesktopScreens::TextShown(const ScreenStack& stack, const std::string& text) const {
    if (online_.TextShown(text)) return true;
    // The panel's title and labels count only while it is the top screen.
    if (stack.Top() == Screen::Pause) {
        const PausePanel::Mode mode = play_.PanelMode();
        if (text == PausePanel::Title(mode) ||
            PausePanel::FromLabel(mode, text) != PausePanel::Choice::None)
            return true;
    }
    if (!saveNotice_.empty() && text == saveNotice_) return true;
    if (AdBreakScreens::TextShown(runtime_.ads(), text)) return true;
    return ui_.TextShown(text);
}

// Hands the choice over once and clears it, so one press is not acted on again in the next frame.
std::optional<PauseChoices::Choice> DesktopScreens::TakeChoice() {
    std::optional<PauseChoices::Choice> taken = choice_;
    choice_.reset();
    return taken;
}

// Several requests made before this call count as one.
bool DesktopScreens::TakePauseAsked() {
    const bool asked = pauseAsked_;
    pauseAsked_ = false;
    return asked;
}

// The corner buttons are drawn outside the canvas, and the online room draws its own, so each is
// asked besides the canvas. The corner part reflects the last Draw.
bool DesktopScreens::PointerOverControl() const {
    return ui_.PointerOverControl() || cornerHovered_ || online_.PointerOverControl();
}

}  // namespace lapout
