/*
 * Draws the panel anew each frame in Dear ImGui's immediate mode and returns the button pressed in
 * it, leaving the caller to act on it. ImGui edits the typed text in fixed char buffers; an edit
 * to the server or the room code is then copied into form_, while the name is read straight from
 * its buffer. One flag chooses between two bodies for the same window, the name prompt and the
 * room form, and drawing and text lookup both follow it.
 */
#include "desktop/FriendsPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "desktop/CentredPanel.h"
#include "frontend/NamePrompt.h"

namespace lapout {

namespace {

constexpr float kTextScale = 0.8f;
constexpr float kWidth = 760.0f;

// Copies at most N - 1 bytes over zeros, so the text stays terminated: the 16-byte code buffer
// takes 15 and drops the rest.
template <std::size_t N>
void Fill(std::array<char, N>& buffer, const std::string& text) {
    buffer.fill('\0');
    std::memcpy(buffer.data(), text.data(), std::min(text.size(), N - 1));
}

}  // namespace

// The buffers are filled from form_ because the parameter has been moved from by then. Changes
// made through form() do not reach them, so new text for the fields has to come this way.
void FriendsPanel::SetForm(FriendsForm form) {
    form_ = std::move(form);
    Fill(server_, form_.server);
    Fill(code_, form_.roomCode);
}

// Turning the prompt on or off wipes the typed name and the error, so read TypedName() before this
// call and set a new error after it.
void FriendsPanel::AskName(bool ask) {
    askingName_ = ask;
    name_.fill('\0');
    error_.clear();
}

// kMore has no choice of its own, since it only unfolds a section.
FriendsPanel::Choice FriendsPanel::FromLabel(const std::string& label) {
    if (label == NamePrompt::kContinue) return Choice::SaveName;
    if (label == kCreate) return Choice::Create;
    if (label == kJoin) return Choice::Join;
    if (label == kHost) return Choice::Host;
    if (label == kClose) return Choice::Close;
    return Choice::None;
}

// Answers from the panel's state without drawing, so a text added to the drawing code has to be
// added here too. The check for an empty error keeps an empty text from matching it.
bool FriendsPanel::TextShown(const std::string& text) const {
    if (askingName_)
        return text == kTitle || text == NamePrompt::kQuestion || text == NamePrompt::kContinue ||
               text == kClose || (!error_.empty() && text == error_);
    return text == kTitle || FromLabel(text) != Choice::None || (!error_.empty() && text == error_);
}

FriendsPanel::Choice FriendsPanel::Draw(float windowWidth, float windowHeight, float scale,
                                        std::int32_t sceneIndex) {
    Choice choice = Choice::None;
    CentredPanel::Place(windowWidth, windowHeight, scale, kWidth);
    ImGui::Begin(kTitle, nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoScrollbar);
    ImGui::SetWindowFontScale(kTextScale);
    const ImVec2 wide(-1.0f, 0.0f);
    if (askingName_) {
        // The prompt draws inside the window begun above, so this early way out needs its own
        // End().
        const Choice asked = DrawNamePrompt();
        ImGui::End();
        return asked;
    }
    // SameLine() counts from the window's left edge, hence the padding on top of the widest label.
    // It is measured after the font scale is set, so that it fits the text as drawn.
    const float labelWidth =
        ImGui::CalcTextSize("Room code ").x + ImGui::GetStyle().WindowPadding.x;

    ImGui::TextDisabled("A new room on level %d", sceneIndex);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Players");
    ImGui::SameLine(labelWidth);
    ImGui::SetNextItemWidth(-1.0f);
    // AlwaysClamp holds the range for numbers typed into the slider as well as dragged ones.
    ImGui::SliderInt("##players", &form_.players, FriendsForm::kMinPlayers,
                     FriendsForm::kMaxPlayers, "%d players", ImGuiSliderFlags_AlwaysClamp);
    if (ImGui::Button(kCreate, wide)) choice = Choice::Create;

    ImGui::Separator();
    ImGui::TextDisabled("Join with a code");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Room code");
    ImGui::SameLine(labelWidth);
    // Field and button share what is left of the row: 410 pixels with a gap of 8 make 201 each.
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2.0f;
    ImGui::SetNextItemWidth(half);
    // True only on an edit, so until then form_ keeps the code SetForm() gave it, even one longer
    // than the buffer.
    if (ImGui::InputText("##code", code_.data(), code_.size(),
                         ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_CharsNoBlank))
        form_.roomCode = code_.data();
    ImGui::SameLine();
    if (ImGui::Button(kJoin, wide)) choice = Choice::Join;

    ImGui::Separator();
    // Where rooms are kept, and a server of one's own: what few players need.
    if (ImGui::CollapsingHeader(kMore)) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Server");
        ImGui::SameLine(labelWidth);
        ImGui::SetNextItemWidth(-1.0f);
        if (ImGui::InputText("##server", server_.data(), server_.size()))
            form_.server = server_.data();
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextDisabled("Rooms are made on this server. Hosting runs one on this computer, "
                            "for friends on the same network.");
        ImGui::PopTextWrapPos();
        if (ImGui::Button(kHost, wide)) choice = Choice::Host;
    }

    if (!error_.empty()) {
        ImGui::Separator();
        ImGui::PushTextWrapPos(0.0f);
        // Passed through "%s" so that a percent sign in the error is not read as a format.
        ImGui::TextColored(ImVec4(1.0f, 0.72f, 0.45f, 1.0f), "%s", error_.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::Separator();
    if (ImGui::Button(kClose, wide)) choice = Choice::Close;
    ImGui::End();
    return choice;
}

// The name first, with the menu's field's rule, then the form.
FriendsPanel::Choice FriendsPanel::DrawNamePrompt() {
    Choice choice = Choice::None;
    const ImVec2 wide(-1.0f, 0.0f);
    ImGui::TextUnformatted(NamePrompt::kQuestion);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%s", NamePrompt::kDetail);
    ImGui::PopTextWrapPos();
    ImGui::SetNextItemWidth(-1.0f);
    // Focus goes to the next widget, so this comes before the field, and only as the window
    // appears, or it would be taken back every frame.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    // With this flag the field reports Enter and not each edit, so Enter does the same as the
    // button. The name is not checked here: an empty one gives SaveName too.
    if (ImGui::InputTextWithHint("##name", NamePrompt::kPlaceholder, name_.data(), name_.size(),
                                 ImGuiInputTextFlags_EnterReturnsTrue))
        choice = Choice::SaveName;
    if (ImGui::Button(NamePrompt::kContinue, wide)) choice = Choice::SaveName;
    if (!error_.empty()) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextColored(ImVec4(1.0f, 0.72f, 0.45f, 1.0f), "%s", error_.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::Separator();
    if (ImGui::Button(kClose, wide)) choice = Choice::Close;
    return choice;
}

}  // namespace lapout
