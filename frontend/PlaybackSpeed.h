#pragma once

namespace lapout {

// How fast a replay plays: a few fixed steps from a quarter to four times
// real speed. The watch mode scales the real time it hands its fixed-step
// clock by this, so the logic still runs whole frames at the recorded rate.
class PlaybackSpeed {
  public:
    static constexpr double kSteps[] = {0.25, 0.5, 1.0, 2.0, 4.0};
    static constexpr int kNormal = 2;

    double Factor() const { return kSteps[index_]; }
    int Index() const { return index_; }
    void Set(int index);
    void Faster() { Set(index_ + 1); }
    void Slower() { Set(index_ - 1); }
    // "x0.25", "x1", "x4".
    static const char* Label(int index);

  private:
    int index_ = kNormal;
};

}  // namespace lapout
