/*
 * Simulates and draws sprite particles kept in one vector, of which only the first count entries
 * are alive. Emit fills the slots just past that range. Simulate ages and moves the living, swaps
 * out the dead, then emits whatever bursts and steady flow have fallen due, and Draw reads the
 * same range without changing it. Enabling sizes the vector and sorts the bursts before playback
 * can start, because Simulate walks the bursts with one forward index.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace pg {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Equal ends return without drawing a number, so a fixed value does not advance the stream. The
// ends may come in either order: (3, 1) picks between 1 and 3.
float Pick(RandomStream& rnd, glm::vec2 range) {
    return range.x == range.y ? range.x
                              : rnd.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
    v("sprite", sprite);
    v("sortingOrder", sortingOrder);
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration);
    v("maxParticles", maxParticles);
    v("worldSpace", worldSpace);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("rotationSpeed", rotationSpeed);
    v("gravity", gravity);
    v("damping", damping);
    v("emissionRate", emissionRate);
    v("bursts", bursts);
    v("shapeRadius", shapeRadius);
    v("arc", arc);
    v("alignToVelocity", alignToVelocity);
    v("startColor", startColor);
    v("endColor", endColor);
    v("sizeOverLifetime", sizeOverLifetime);
}

void ParticleSystem::Methods(MethodTable& m) {
    m.Add("Play", &ParticleSystem::Play);
    m.Add("Stop", &ParticleSystem::Stop);
    m.Add("Clear", &ParticleSystem::Clear);
    m.Add("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::OnLoaded() {
    state.value.particles.resize(static_cast<size_t>(std::max(0, maxParticles)));
    // The same largest size as in Draw, but in world units: startSize (0.2, 0.4), sizeOverLifetime
    // (1, 2) and a scale of 1 give 0.8.
    const float biggest = std::max(startSize.x, startSize.y) *
                          std::max(sizeOverLifetime.x, sizeOverLifetime.y) *
                          std::abs(transform().lossyScale().x);
    Engine::Current().Get<Renderer>().Preload(sprite, {biggest, biggest});
}

void ParticleSystem::OnEnable() {
    State& s = state.value;
    const size_t n = static_cast<size_t>(std::max(0, maxParticles));
    if (s.particles.size() != n) s.particles.resize(n);
    // Bursts are taken in time order.
    auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), byTime))
        std::sort(bursts.begin(), bursts.end(), byTime);
    Clear();
    // Play returns at once while emitting is set, so it must be cleared before the call below for
    // the cycle to start from zero.
    s.emitting = false;
    Engine::Current().Get<Renderer>().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Engine::Current().Get<Renderer>().Remove(this);
    Clear();
    state.value.emitting = false;
}

// Does nothing while already emitting, so repeated calls do not restart the cycle. After a Stop it
// begins a new cycle and leaves the living particles alone.
void ParticleSystem::Play() {
    State& s = state.value;
    if (s.emitting) return;
    s.emitting = true;
    s.cycleTime = 0;
    s.emitCarry = 0;
    s.nextBurst = 0;
    // Bursts at the start of the cycle go out at once, so a one-shot effect
    // shows in the frame it is played.
    Simulate(0);
}

void ParticleSystem::Stop() {
    state.value.emitting = false;
}

// Only the count drops: the slots stay allocated and Emit overwrites every field of a slot it
// takes. Emission is untouched, so a playing system carries on.
void ParticleSystem::Clear() {
    state.value.count = 0;
}

// Works whether or not the system is emitting. What does not fit is dropped: with 64 slots and 60
// alive, Emit(10) adds 4.
void ParticleSystem::Emit(int count) {
    State& s = state.value;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const float up = t.rotationZ() + 90;
    RandomStream& rnd = gameObject()->IsCosmetic() ? Random::Flourish() : Random::Cosmetic();
    for (int i = 0; i < count && s.count < static_cast<int>(s.particles.size()); ++i) {
        Particle& p = s.particles[static_cast<size_t>(s.count++)];
        glm::vec2 offset{0, 0};
        if (shapeRadius > 0) {
            // The square root spreads particles evenly over the area. A plain random radius would
            // put half of them within half the radius, which is only a quarter of the circle.
            const float r = shapeRadius * std::sqrt(rnd.Value());
            const float a = rnd.Range(0.0f, 360.0f) * kDegToRad;
            offset = {r * std::cos(a), r * std::sin(a)};
        }
        // An arc of 90 spreads up to 45 degrees to either side of up; an arc of 0 goes straight up
        // and draws no random number.
        const float dir = (up + (arc > 0 ? rnd.Range(-arc * 0.5f, arc * 0.5f) : 0.0f)) * kDegToRad;
        const float speed = Pick(rnd, startSpeed);
        p.position = worldSpace ? glm::vec2(origin.x, origin.y) + offset : offset;
        p.velocity = {speed * std::cos(dir), speed * std::sin(dir)};
        p.age = 0;
        // The floor keeps life above zero, because Draw divides by it.
        p.life = std::max(0.001f, Pick(rnd, startLifetime));
        p.size = Pick(rnd, startSize);
        p.rotation = Pick(rnd, startRotation);
        p.spin = Pick(rnd, rotationSpeed);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// A dt of zero, as Play passes, moves nothing but still emits bursts due at time 0. Damping is a
// linear factor held at zero or above: damping 2 with dt 0.1 keeps 0.8 of the speed, and a dt over
// 0.5 stops the particle instead of reversing it.
void ParticleSystem::Simulate(float dt) {
    State& s = state.value;
    // Age and move the living ones; the dead are swapped out from the end.
    const float keep = damping > 0 ? std::max(0.0f, 1 - damping * dt) : 1.0f;
    for (int i = 0; i < s.count;) {
        Particle& p = s.particles[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last living particle takes the dead one's slot. The index stays put, because the
            // particle moved in has not been aged in this step yet.
            p = s.particles[static_cast<size_t>(--s.count)];
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!s.emitting) return;

    // A cycle of zero length would never shrink cycleTime in the loop below, so a looping system
    // would not get out of it.
    const float cycle = std::max(0.001f, duration);
    const float before = s.cycleTime;
    s.cycleTime += dt;
    // Bursts due in this step, wrapping into the next cycle when looping.
    while (true) {
        // With a looping cycle of 1, cycleTime 0.9 and dt 0.3, the first pass takes bursts up to
        // time 1; the wrap leaves 0.2, and the second pass takes those up to 0.2. A burst timed
        // after the cycle's end never goes out.
        while (s.nextBurst < bursts.size() &&
               bursts[s.nextBurst].time <= std::min(s.cycleTime, cycle)) {
            Emit(bursts[s.nextBurst].count);
            ++s.nextBurst;
        }
        if (s.cycleTime < cycle) break;
        if (!looping) {
            s.emitting = false;
            break;
        }
        s.cycleTime -= cycle;
        s.nextBurst = 0;
    }
    if (emissionRate > 0) {
        // A system that ended in this step emits only for what was left of its cycle: with cycle
        // 1, before 0.9 and dt 0.3, that is 0.1 seconds.
        const float span = s.emitting ? dt : std::max(0.0f, cycle - before);
        // The fraction is carried over, so low rates still emit: at half a particle per step, one
        // appears every second step.
        s.emitCarry += emissionRate * span;
        const int n = static_cast<int>(s.emitCarry);
        s.emitCarry -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::Draw(RenderDevice& device, const WorldView& view) const {
    const State& s = state.value;
    if (s.count == 0 || sprite.empty() || look.value.rgba.a <= 0) return;
    const Transform& t = transform();
    const float scale = std::abs(t.lossyScale().x);
    const float biggest = std::max(startSize.x, startSize.y) *
                          std::max(sizeOverLifetime.x, sizeOverLifetime.y) * scale *
                          view.pixelsPerUnit;
    if (biggest < 0.5f) return;
    // One rasterisation at the largest size serves every particle.
    const TextureId tex = device.SpriteTexture(sprite, {biggest, biggest});
    if (!tex) return;
    const glm::ivec2 texSize = device.TextureSize(tex);
    const float aspect =
        texSize.x > 0 ? static_cast<float>(texSize.y) / static_cast<float>(texSize.x) : 1;
    for (int i = 0; i < s.count; ++i) {
        const Particle& p = s.particles[static_cast<size_t>(i)];
        const float f = p.age / p.life;
        DrawQuad q;
        // The width follows the particle's age: a sizeOverLifetime of (1, 0) gives half size at
        // half life. The height then comes from the texture's proportions.
        const float w = p.size *
                        (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * f) *
                        scale * view.pixelsPerUnit;
        q.size = {w, w * aspect};
        q.centre =
            view.ToPixels(worldSpace ? p.position : glm::vec2(t.TransformPoint({p.position, 0})));
        if (!view.Visible(q.centre, std::max(q.size.x, q.size.y))) continue;
        q.color = (startColor + (endColor - startColor) * f) * look.value.rgba;
        // The quarter turn makes the sprite's top point along its travel: velocity (0, 1) gives 90
        // - 90 = 0, an unturned sprite.
        q.angle =
            alignToVelocity ? std::atan2(p.velocity.y, p.velocity.x) / kDegToRad - 90 : p.rotation;
        device.Draw(tex, q);
    }
}

}  // namespace pg
