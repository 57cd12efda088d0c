/*
 * Draws the frame-rate list and the two key rows, and reports what the player did this frame. A
 * new frame rate is written straight into frameRate and flagged, whereas a clicked key row binds
 * nothing and only names its action in changes.capture. The action being captured comes in as a
 * parameter and changes that row's button text and the first note.
 */
#include "desktop/ControlsRows.h"

#include <imgui.h>

namespace lapout {

namespace {

// "Name [key]": the name on the left, the key's button filling the rest.
bool KeyRow(const char* name, KeyBindings::Key key, bool capturing) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name);
    // Both rows measure the same text, so their buttons start at the same x.
    ImGui::SameLine(ImGui::CalcTextSize("Pause  ").x + ImGui::GetStyle().ItemSpacing.x);
    // ImGui hides what follows "##" but counts it in the id, so the rows stay distinct even when
    // their buttons read alike.
    const std::string label =
        (capturing ? std::string("Press a key") : KeyBindings::KeyName(key)) + "##" + name;
    return ImGui::Button(label.c_str(), ImVec2(-1.0f, 0.0f));
}

// A quiet note that wraps at the panel's edge rather than running past it.
void Note(const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

}  // namespace

ControlsRows::Changes ControlsRows::Draw(FrameRateSetting& frameRate, const KeyBindings& keys,
                                         KeyBindings::Action capturing,
                                         const std::string& gamepad) {
    using Action = KeyBindings::Action;
    Changes changes;
    ImGui::TextUnformatted("Frame rate");
    ImGui::SetNextItemWidth(-1.0f);
    if (ImGui::BeginCombo("##frame-rate", FrameRateSetting::Label(frameRate.value).c_str())) {
        for (const int choice : FrameRateSetting::kChoices) {
            // Picking the rate already set reports no change.
            if (ImGui::Selectable(FrameRateSetting::Label(choice).c_str(),
                                  choice == frameRate.value) &&
                choice != frameRate.value) {
                frameRate.value = choice;
                changes.frameRate = true;
            }
        }
        ImGui::EndCombo();
    }
    ImGui::Separator();
    if (KeyRow("Jump", keys.jump, capturing == Action::Jump)) changes.capture = Action::Jump;
    if (KeyRow("Pause", keys.pause, capturing == Action::Pause)) changes.capture = Action::Pause;
    Note(capturing != Action::None ? "Esc keeps the old key."
                                   : "Up, W, click, tap: jump. Esc: pause.");
    Note(((gamepad.empty() ? std::string("Gamepad") : gamepad) + ": A / Cross jumps, Start pauses.")
             .c_str());
    return changes;
}

}  // namespace lapout
