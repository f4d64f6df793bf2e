#pragma once
// Simple sprite particles for feathers, sparks, explosions and sparkles. The
// particles live in a vector sized once to maxParticles, so a playing system
// never reaches the heap. Randomness comes from the cosmetic stream (the
// flourish stream on an object marked cosmetic).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Drawables.h"

namespace pg {

class RenderDevice;
struct WorldView;

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("count", count);
    }
};

class ParticleSystem : public Behaviour {
  public:
    std::string sprite = "particle_dot";
    int sortingOrder = 0;
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1;  // seconds of one emission cycle
    int maxParticles = 64;
    bool worldSpace = true;  // false: particles follow the object
    // Ranges as (min, max), picked per particle.
    glm::vec2 startLifetime{1, 1};
    glm::vec2 startSpeed{2, 2};  // world units per second
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startRotation{0, 0};  // degrees
    glm::vec2 rotationSpeed{0, 0};  // degrees per second
    float gravity = 0;              // world units per second squared, downwards
    float damping = 0;              // share of the speed lost per second
    float emissionRate = 0;         // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 0;  // particles start anywhere in this circle
    float arc = 360;        // degrees of the emission cone around the object's up
    bool alignToVelocity = false;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 1};
    glm::vec2 sizeOverLifetime{1, 1};  // size factor at birth and at death

    void Fields(FieldVisitor& v) override;
    void Methods(MethodTable& m) override;
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    // Stops emitting; the living particles play out.
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return state.value.emitting; }
    // Not emitting and every particle gone.
    bool hasStopped() const { return !state.value.emitting && state.value.count == 0; }
    int particleCount() const { return state.value.count; }

    // Advances the simulation by dt game seconds (Update does this).
    void Simulate(float dt);
    void Draw(RenderDevice& device, const WorldView& view) const;

    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float life;
        float size;
        float rotation;
        float spin;
    };
    struct State {
        std::vector<Particle> particles;  // sized to maxParticles; the first count live
        int count = 0;
        bool emitting = false;
        float cycleTime = 0;
        float emitCarry = 0;
        size_t nextBurst = 0;
    };
    // Each copy plays on its own, as a fresh system, but is made with room
    // for as many particles as the one it was copied from, so its first
    // play allocates nothing.
    struct OwnState {
        State value;
        OwnState() = default;
        OwnState(const OwnState& o) { value.particles.resize(o.value.particles.size()); }
        OwnState& operator=(const OwnState&) { return *this; }
    };
    OwnState state;
    Unshared<DrawRegistration> registration;
    // Laid over every particle's colour by what only decorates; never a field.
    Unshared<LookTint> look;
};

}  // namespace pg
