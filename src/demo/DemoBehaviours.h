#pragma once
// Behaviours of the art and sound showcase scene.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace pg {

// Scrolls an object down and wraps it, so two stacked copies tile forever.
class DemoScroll : public Behaviour {
  public:
    float speed = 1;  // world units per second
    float tileHeight = 12.8f;
    void Fields(FieldVisitor& v) override {
        v("speed", speed);
        v("tileHeight", tileHeight);
    }
    void Update() override;
};

// Eases the ship towards the pointer while a finger is down.
class DemoShipFollow : public Behaviour {
  public:
    float followRate = 12;  // 1/s
    float minY = -6, maxY = -1;
    void Fields(FieldVisitor& v) override {
        v("followRate", followRate);
        v("minY", minY);
        v("maxY", maxY);
    }
    void Update() override;
};

// Bobs an object on a sine, phase-shifted by its x, for a row of chickens.
class DemoBob : public Behaviour {
  public:
    float amplitude = 0.15f;
    float frequency = 1.2f;
    void Fields(FieldVisitor& v) override {
        v("amplitude", amplitude);
        v("frequency", frequency);
    }
    void Start() override;
    void Update() override;

  private:
    float baseY_ = 0;
};

// A button's handler: plays a clip on a source and counts the presses.
class DemoClicker : public Behaviour {
  public:
    Ref<AudioSource> source;
    std::string clip = "ButtonClick";
    Ref<Text> label;
    void Fields(FieldVisitor& v) override {
        v("source", source);
        v("clip", clip);
        v("label", label);
    }
    void Methods(MethodTable& m) override { m.Add("OnClick_Play", &DemoClicker::OnClick_Play); }
    void OnClick_Play();

  private:
    int presses_ = 0;
};

// The adverts bench: its button asks the mediator for an advert as a screen
// would, and every `every` real seconds (from `firstAfter` on; 0: never) it
// asks by itself, so a headless run shows adverts as well. It asks for the
// banner when it starts, as a level does, and its label says whether an
// advert is loaded.
class DemoAdRequests : public Behaviour {
  public:
    Ref<Text> status;
    float firstAfter = 1;
    float every = 0;
    void Fields(FieldVisitor& v) override {
        v("status", status);
        v("firstAfter", firstAfter);
        v("every", every);
    }
    void Methods(MethodTable& m) override {
        m.Add("OnClick_ShowAd", &DemoAdRequests::OnClick_ShowAd);
    }
    void Start() override;
    void Update() override;
    void OnClick_ShowAd();

  private:
    double next_ = 0;
    int asked_ = 0;
    int shownAsked_ = -1;
};

void RegisterDemoTypes();

// A showcase scene's starting balance: writes the saved gold when the
// scene starts (the wheel's showcase plays on a fresh store, see --fresh).
class DemoGold : public Behaviour {
  public:
    int gold = 1000;
    void Fields(FieldVisitor& v) override { v("gold", gold); }
    void Awake() override;
};

}  // namespace pg
