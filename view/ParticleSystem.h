#pragma once

#include <cstdint>
#include <vector>

#include "view/FrameScene.h"

namespace lapout {

// One particle: a camera-facing square that moves, falls, grows and fades.
struct Particle {
    enum class Shape : std::uint8_t { Puff, Piece };
    Vec3 position;
    Vec3 velocity;  // units per second
    Color color;
    float size = 0.1f;     // half the side, world units
    float grow = 0.0f;     // size gained per second
    float gravity = 0.0f;  // units per second squared, downward
    float drag = 0.0f;     // fraction of the velocity lost per second
    float spin = 0.0f;     // degrees
    float spinSpeed = 0.0f;
    float age = 0.0f;
    float life = 1.0f;  // seconds
    Shape shape = Shape::Puff;
};

// The feedback particles: dust, jump puffs, launch sparks, bursts, confetti.
// Events from the frame become particles here; the simulation is visual
// only and draws its randomness from its own generator, never the game's.
// The pool is fixed: when it is full the oldest particle makes room, so a
// burst never allocates during a race and a long win never grows memory.
class ParticleSystem {
  public:
    static constexpr std::size_t kCapacity = 2048;

    ParticleSystem();

    void Emit(const FeedbackEvent& event);
    // Moves every particle on by `dt` game seconds and removes the dead.
    void Update(float dt);
    void Clear();
    const std::vector<Particle>& Particles() const { return particles_; }

  private:
    void Spawn(const Particle& p);
    float Random();                     // [0, 1)
    float Between(float lo, float hi);  // [lo, hi)

    std::vector<Particle> particles_;
    std::uint32_t state_ = 0x9e3779b9u;
    float confettiOwed_ = 0.0f;
};

}  // namespace lapout
