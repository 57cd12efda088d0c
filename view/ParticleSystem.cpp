/*
 * Turns feedback events into short-lived particles and moves them until their life runs out. Emit
 * sets up a burst for each kind of event and passes its particles to Spawn, which keeps their
 * number within kCapacity. Update ages and moves them by the time passed, then drops those that
 * are done. The bursts draw their variation from one shared random state, and steady confetti
 * carries its unspent fraction of a piece from one call to the next.
 */
#include "view/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace lapout {

namespace {

constexpr float kFullTurn = 6.28318530718f;
constexpr float kConfettiPerSecond = 70.0f;
const Color kDust{0.93f, 0.89f, 0.8f, 0.75f};
const Color kPuff{0.97f, 0.98f, 1.0f, 0.95f};

// Moves each channel the share t of its way to white and keeps alpha: 0.2 with t = 0.5 becomes
// 0.6.
Color Lighter(Color c, float t) {
    return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}

Color ConfettiColor(float pick) {
    static const Color kColors[] = {{0.98f, 0.3f, 0.35f, 1.0f},  {1.0f, 0.82f, 0.2f, 1.0f},
                                    {0.25f, 0.75f, 0.98f, 1.0f}, {0.4f, 0.9f, 0.45f, 1.0f},
                                    {0.85f, 0.45f, 0.95f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    // Picks from 0 up to 1 spread evenly over the six colours, so 0.5 gives index 3. The min keeps
    // a pick of exactly 1 inside the table; the 6 and the 5 must follow its length.
    const int i = std::min(static_cast<int>(pick * 6.0f), 5);
    return kColors[i];
}

}  // namespace

ParticleSystem::ParticleSystem() {
    // With the full capacity reserved, Spawn never makes the vector reallocate.
    particles_.reserve(kCapacity);
}

// Returns a value from 0 up to but not including 1. The state must not be zero, because the shifts
// and xors would then give zero for good.
float ParticleSystem::Random() {
    // xorshift32: quick, and apart from the game's own generator.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 then can't
    // round up to 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float ParticleSystem::Between(float lo, float hi) {
    return lo + (hi - lo) * Random();
}

void ParticleSystem::Spawn(const Particle& p) {
    if (particles_.size() < kCapacity) {
        particles_.push_back(p);
        return;
    }
    // When full, the particle that has used the largest share of its life makes way, as it is
    // nearest its end anyway. One at 0.3 of 0.4 seconds goes before one at 2 of 4 seconds. The
    // division needs a life above zero, which each burst in Emit sets.
    auto oldest = std::max_element(
        particles_.begin(), particles_.end(),
        [](const Particle& a, const Particle& b) { return a.age / a.life < b.age / b.life; });
    *oldest = p;
}

void ParticleSystem::Clear() {
    particles_.clear();
    // Without this, a fraction of a piece left over from before would count toward the next
    // confetti.
    confettiOwed_ = 0.0f;
}

void ParticleSystem::Emit(const FeedbackEvent& e) {
    const Vec3 at = e.position;
    switch (e.kind) {
        case FeedbackEvent::Kind::Landing: {
            // Strength is limited to 0 to 1 before it sets both the number of puffs, 6 to 16, and
            // how fast they can go. At 0.5 there are 11, at up to 3.5 units per second.
            const float s = std::clamp(e.strength, 0.0f, 1.0f);
            const int count = 6 + static_cast<int>(10.0f * s);
            for (int i = 0; i < count; ++i) {
                Particle p;
                // Alternating sides keeps the dust even to the left and right, whatever the random
                // numbers are.
                const float side = i % 2 == 0 ? 1.0f : -1.0f;
                p.position = at + Vec3{side * Between(0.05f, 0.25f), 0.05f, Between(-0.2f, 0.2f)};
                p.velocity = {side * Between(1.0f, 2.5f + 2.0f * s), Between(0.3f, 1.2f), 0.0f};
                p.color = kDust;
                p.size = Between(0.07f, 0.12f);
                p.grow = 0.35f;
                p.gravity = 1.5f;
                p.drag = 4.0f;
                p.life = Between(0.35f, 0.55f);
                Spawn(p);
            }
            break;
        }
        case FeedbackEvent::Kind::WallDust: {
            Particle p;
            p.position = at + Vec3{0.0f, Between(-0.1f, 0.15f), Between(-0.2f, 0.2f)};
            // The minus sends the dust away from the wall, since direction.x points to the side
            // the wall is on.
            p.velocity = {-e.direction.x * Between(0.3f, 0.9f), Between(0.2f, 0.8f), 0.0f};
            p.color = kDust;
            p.size = Between(0.04f, 0.08f);
            p.grow = 0.25f;
            p.drag = 3.0f;
            p.life = Between(0.3f, 0.45f);
            Spawn(p);
            break;
        }
        case FeedbackEvent::Kind::Jump: {
            // A flat ring of air pushed out under the feet.
            for (int i = 0; i < 14; ++i) {
                // Even steps round the circle, without random numbers, so the puffs read as a
                // ring. It is wider in x than in z because of the 3.2 and 1.2 below.
                const float a = kFullTurn * static_cast<float>(i) / 14.0f;
                Particle p;
                p.position = at + Vec3{0.0f, 0.05f, 0.0f};
                p.velocity = {3.2f * std::cos(a), 0.3f + 0.3f * std::fabs(std::sin(a)),
                              1.2f * std::sin(a)};
                p.color = kPuff;
                p.size = 0.09f;
                p.grow = 0.55f;
                p.drag = 5.0f;
                p.life = 0.4f;
                Spawn(p);
            }
            break;
        }
        case FeedbackEvent::Kind::SecondJump: {
            // A ring standing up around the runner, in its own colour, and a
            // few sparks: unlike the first jump, it happens in the air.
            const Color ring = Lighter(e.color, 0.45f);
            for (int i = 0; i < 16; ++i) {
                const float a = kFullTurn * static_cast<float>(i) / 16.0f;
                Particle p;
                p.position = at + Vec3{0.3f * std::cos(a), 0.3f * std::sin(a), -0.1f};
                // The same speed outward for each puff, with 1 taken off the vertical part, so the
                // ring sinks a little as it opens.
                p.velocity = {3.0f * std::cos(a), 3.0f * std::sin(a) - 1.0f, 0.0f};
                p.color = ring;
                p.size = 0.06f;
                p.grow = 0.12f;
                p.drag = 5.5f;
                p.life = 0.38f;
                Spawn(p);
            }
            for (int i = 0; i < 6; ++i) {
                Particle p;
                p.position = at;
                p.velocity = {Between(-1.5f, 1.5f), Between(-3.0f, -1.0f), 0.0f};
                p.color = {1.0f, 1.0f, 0.85f, 1.0f};
                p.size = 0.045f;
                p.spinSpeed = 400.0f;
                p.drag = 2.0f;
                p.life = 0.4f;
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            break;
        }
        case FeedbackEvent::Kind::Launch: {
            for (int i = 0; i < 26; ++i) {
                Particle p;
                p.position = at + Vec3{Between(-0.45f, 0.45f), 0.05f, Between(-0.3f, 0.3f)};
                // Thrown mostly upward; the gravity set below pulls the sparks back down within
                // their short life.
                p.velocity = {Between(-1.8f, 1.8f), Between(5.0f, 11.0f), 0.0f};
                p.color =
                    i % 3 == 0 ? Color{1.0f, 0.95f, 0.6f, 1.0f} : Color{1.0f, 0.6f, 0.15f, 1.0f};
                p.size = Between(0.04f, 0.08f);
                p.gravity = 14.0f;
                p.drag = 1.0f;
                p.spinSpeed = Between(-500.0f, 500.0f);
                p.life = Between(0.45f, 0.7f);
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            // A copy of the event with its kind changed adds the jump's ring at the same spot. The
            // Jump case doesn't call Emit, so this goes one level deep.
            FeedbackEvent puff = e;
            puff.kind = FeedbackEvent::Kind::Jump;
            Emit(puff);
            break;
        }
        case FeedbackEvent::Kind::Elimination: {
            // Chunks of the runner's colour, a cloud of it, and white sparks.
            for (int i = 0; i < 44; ++i) {
                const float a = Between(0.0f, kFullTurn);
                const float speed = Between(3.0f, 10.0f);
                Particle p;
                p.position = at + Vec3{0.0f, 0.1f, 0.0f};
                // The vertical part is flattened to 0.8 and raised by 3, so the burst leans upward
                // before gravity takes over.
                p.velocity = {speed * std::cos(a), speed * std::sin(a) * 0.8f + 3.0f,
                              Between(-1.5f, 1.5f)};
                p.color = i % 4 == 0 ? Lighter(e.color, 0.5f) : e.color;
                // Lighter keeps alpha and the plain colour brings its own, so the chunks are made
                // opaque here whatever the event's alpha is.
                p.color.a = 1.0f;
                p.size = Between(0.06f, 0.13f);
                p.gravity = 15.0f;
                p.drag = 0.8f;
                p.spin = Between(0.0f, 360.0f);
                p.spinSpeed = Between(-720.0f, 720.0f);
                p.life = Between(0.8f, 1.3f);
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            for (int i = 0; i < 14; ++i) {
                Particle p;
                p.position = at + Vec3{Between(-0.2f, 0.2f), Between(-0.2f, 0.3f), -0.2f};
                p.velocity = {Between(-2.5f, 2.5f), Between(-0.5f, 2.5f), 0.0f};
                p.color = Lighter(e.color, 0.25f);
                p.color.a = 0.8f;
                p.size = Between(0.15f, 0.28f);
                // The cloud puffs start larger than the chunks and keep growing while strong drag
                // holds them near the spot.
                p.grow = 0.9f;
                p.drag = 3.0f;
                p.life = Between(0.5f, 0.8f);
                Spawn(p);
            }
            for (int i = 0; i < 12; ++i) {
                const float a = kFullTurn * static_cast<float>(i) / 12.0f;
                Particle p;
                p.position = at;
                p.velocity = {7.0f * std::cos(a), 7.0f * std::sin(a), 0.0f};
                p.color = {1.0f, 1.0f, 1.0f, 1.0f};
                p.size = 0.05f;
                p.drag = 4.0f;
                p.spinSpeed = 600.0f;
                p.life = 0.35f;
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            break;
        }
        case FeedbackEvent::Kind::Win: {
            for (int i = 0; i < 180; ++i) {
                Particle p;
                p.position =
                    at + Vec3{Between(-0.5f, 0.5f), Between(0.0f, 0.5f), Between(-0.5f, 0.5f)};
                p.velocity = {Between(-6.0f, 6.0f), Between(6.0f, 15.0f), Between(-2.0f, 0.5f)};
                p.color = ConfettiColor(Random());
                p.size = Between(0.06f, 0.1f);
                // Gravity and drag together settle the fall at about 7 / 1.4 = 5 units per second,
                // so the pieces shoot up fast and then come down at a steady rate.
                p.gravity = 7.0f;
                p.drag = 1.4f;
                p.spin = Between(0.0f, 360.0f);
                p.spinSpeed = Between(-540.0f, 540.0f);
                p.life = Between(2.5f, 3.8f);
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            break;
        }
        case FeedbackEvent::Kind::Confetti: {
            // Strength is the number of seconds to cover, so the density doesn't depend on the
            // frame rate. At 1/60 second each call adds about 1.17 pieces: one is spawned and 0.17
            // carried over, which makes a second piece roughly every sixth call. A negative
            // strength adds nothing.
            confettiOwed_ += kConfettiPerSecond * std::max(e.strength, 0.0f);
            while (confettiOwed_ >= 1.0f) {
                confettiOwed_ -= 1.0f;
                Particle p;
                // Pieces start 5 to 8 units above the event and spread 7 to either side, so they
                // drift down over the scene instead of bursting from a point.
                p.position =
                    at + Vec3{Between(-7.0f, 7.0f), Between(5.0f, 8.0f), Between(-1.5f, 1.0f)};
                p.velocity = {Between(-0.6f, 0.6f), Between(-1.8f, -0.8f), 0.0f};
                p.color = ConfettiColor(Random());
                p.size = Between(0.06f, 0.1f);
                p.gravity = 0.4f;
                p.drag = 0.3f;
                p.spin = Between(0.0f, 360.0f);
                p.spinSpeed = Between(-400.0f, 400.0f);
                p.life = Between(3.5f, 5.0f);
                p.shape = Particle::Shape::Piece;
                Spawn(p);
            }
            break;
        }
    }
}

void ParticleSystem::Update(float dt) {
    // Time that stands still freezes the particles where they are.
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        // The floor of 0 matters on long frames: with a drag of 5.5 and a dt of 0.25 the factor
        // would be -0.375 and throw the particle backward, so it stops instead. Velocity is
        // updated before position, so each move uses this step's gravity and drag.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
        p.size += p.grow * dt;
        p.spin += p.spinSpeed * dt;
    }
    // Removal waits until the loop is over, because erasing inside it would invalidate its
    // iterators. Afterwards no particle has an age at or past its life.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace lapout
