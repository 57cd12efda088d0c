/*
 * Works through the script one step at a time: Update adds the elapsed time to the current step,
 * tries it, and either returns to retry on a later call or moves on with the clock at zero. A
 * failure ends the run by way of the same index that marks the normal end.
 */
#include "desktop/ScriptPlayer.h"

#include "desktop/ScriptHost.h"

namespace lapout {

void ScriptPlayer::Fail(const std::string& message) {
    error_ = message;
    // Jumping past the last step makes Finished() true as well as Failed(), so no later step runs.
    next_ = script_.Steps().size();
}

void ScriptPlayer::Update(ScriptHost& host, double seconds) {
    if (seconds > 0.0) stepTime_ += seconds;
    while (!Finished()) {
        const SmokeScript::Step& step = script_.Steps()[next_];
        switch (step.kind) {
            case SmokeScript::Kind::Wait:
                if (stepTime_ < step.seconds) return;
                break;
            case SmokeScript::Kind::WaitFor:
                if (!host.TextShown(step.text)) {
                    if (stepTime_ > kWaitForPatience)
                        return Fail("script: \"" + step.text + "\" never showed");
                    return;
                }
                break;
            case SmokeScript::Kind::Press:
                if (!host.PressButton(step.text)) {
                    if (stepTime_ > kPressPatience)
                        return Fail("script: no button \"" + step.text + "\" showed");
                    return;
                }
                break;
            case SmokeScript::Kind::Jump:
                host.PressJump();
                break;
            case SmokeScript::Kind::Key:
                host.PressKey(step.text);
                break;
            case SmokeScript::Kind::Shot: {
                std::string error;
                if (!host.SaveScreenshot(step.text, error)) return Fail("script: " + error);
                break;
            }
            case SmokeScript::Kind::Quit:
                host.Quit();
                break;
        }
        ++next_;
        // Time left over is dropped: after 0.5 s, a wait of 0.1 completes, but a second wait of
        // 0.1 right after it starts from 0 and needs another call.
        stepTime_ = 0.0;
        // One step that acts per frame: the next one sees the frame after it.
        if (step.kind != SmokeScript::Kind::Wait) return;
    }
}

}  // namespace lapout
