#pragma once
// The formation controller of one turn: when the turn's last chicken is out
// it gathers the formation's chickens into slots, then, after timeBeginHunt,
// sends one to dive at the ship every half second, at most 35 per turn. It
// also switches the formation's egg drops on or off for its turn.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class ChickenControl : public Behaviour {
  public:
    static constexpr int kMaxHunters = 35;
    static constexpr size_t kMaxGathered = 49;  // the largest formation gathered

    Ref<GameObject> ChickenHouse;
    Ref<GameObject> ChickenStartHunt;
    bool checkHunt = false;        // this turn's chickens dive
    bool willSpawnBullet = false;  // the formation drops eggs this turn
    float timeHunt = 2;            // planned length of each dive
    float timeBeginHunt = 2;
    float HeSovy = 0.1f;
    float HeSoElapse_time = 2;
    // Slots by child index of the formation; grown to at least 35 and to
    // the formation's size when it is gathered, so data need not list them.
    std::vector<Ref<GameObject>> chicken;

    void Fields(FieldVisitor& v) override {
        v("ChickenHouse", ChickenHouse);
        v("ChickenStartHunt", ChickenStartHunt);
        v("checkHunt", checkHunt);
        v("willSpawnBullet", willSpawnBullet);
        v("timeHunt", timeHunt);
        v("timeBeginHunt", timeBeginHunt);
        v("HeSovy", HeSovy);
        v("HeSoElapse_time", HeSoElapse_time);
        v("chicken", chicken);
    }
    void Methods(MethodTable& m) override {
        m.Add("MakeArrayWithChicken", &ChickenControl::MakeArrayWithChicken);
    }
    void OnLoaded() override;
    void Start() override;
    void Update() override;

    // Called once per turn by the turn's last spawner.
    void MakeArrayWithChicken();

  private:
    Routine WaitTime();
    void Send(GameObject* hunter, GameObject* ship);

    bool beginHunt = false;
    float timeCount = 0;
    int chickenCount = 0;
};

}  // namespace pg
