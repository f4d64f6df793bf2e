#pragma once
// A blast: Play() sets off its particles and sound and switches on a round
// trigger that grows by 0.1 each physics step up to maxRadius, then goes
// off. The ship caught by the growing ring is hit as by an enemy bullet
// (once per blast, since the contact only begins once). The blast's object
// is destroyed 5 real seconds after Play.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ParticleSystem.h"

namespace pg {

class GameManagerBehavior;

class EffectTNT : public Behaviour {
  public:
    Ref<ParticleSystem> parS;
    Ref<AudioSource> ads;
    Ref<CircleCollider2D> circleCollider2D;
    float maxRadius = 2;
    Ref<GameObject> EF_PlayerDie;  // the ship's explosion when the blast takes it

    void Fields(FieldVisitor& v) override {
        v("parS", parS);
        v("ads", ads);
        v("circleCollider2D", circleCollider2D);
        v("maxRadius", maxRadius);
        v("EF_PlayerDie", EF_PlayerDie);
    }
    void Methods(MethodTable& m) override { m.Add("Play", &EffectTNT::Play); }
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    void Play();
    bool isPlaying() const { return playing; }

  private:
    Routine _delay();

    bool playing = false;
    Ref<GameManagerBehavior> gameManager;
};

}  // namespace pg
