#pragma once

struct ImFont;

namespace lapout {

// The look of everything ImGui draws, at the window's size: DejaVu Sans
// rasterised at the pixel sizes the window needs now (rebuilt when the
// window's UI scale changes, so text stays crisp at 800x600 and at 4K), and
// the colours and spacing of controls. Every colour pair meets 4.5:1 contrast
// for text (white on the control colours, measured with the WCAG formula).
class UiTheme {
  public:
    // Text size of a label with fontScale 1 at the 1280 x 720 canvas, in pixels.
    static constexpr float kBodyPixels = 28.0f;

    // Call before ImGui::NewFrame with the canvas scale of this frame. False
    // when nothing changed.
    bool Prepare(float scale);

    // The face for text of `pixels` height: the large face for titles, the body
    // face for the rest. Never null once Prepare has run.
    ImFont* FontFor(float pixels) const;
    float Scale() const { return scale_; }

  private:
    void BuildFonts();
    void ApplyStyle();

    float scale_ = 0.0f;
    ImFont* body_ = nullptr;
    ImFont* large_ = nullptr;
    float bodyPixels_ = 0.0f;
    float largePixels_ = 0.0f;
};

}  // namespace lapout
