#pragma once
// One spawner of a turn: once its turn object is switched on it waits
// timeBeginWaves, then releases its wave's chickens one every timeSpawn, each
// on one of its seven paths, into the formation. The spawner marked as the
// turn's last also tells the sequencer that all is out and gathers the
// formation through the turn's controller.
#include <vector>

#include "levelplay/Wave.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class SpawnChicken : public Behaviour {
  public:
    // Paths 1 to 7. Every chicken sent along one holds this very array.
    std::vector<Ref<GameObject>> waypoints;
    std::vector<Ref<GameObject>> waypoints2;
    std::vector<Ref<GameObject>> waypoints3;
    std::vector<Ref<GameObject>> waypoints4;
    std::vector<Ref<GameObject>> waypoints5;
    std::vector<Ref<GameObject>> waypoints6;
    std::vector<Ref<GameObject>> waypoints7;
    Wave waves;
    float timeBeginWaves = 0.5f;
    float speedChicken = 3;
    int HeathChicken = 1;  // for chickens whose template says 0
    float timeSpawn = 0.5f;
    Ref<GameObject> ChickenHouse;
    bool lastSpawnChicken = false;  // this spawner finishes the turn
    bool loop = false;
    bool huntAlone = false;

    void Fields(FieldVisitor& v) override {
        v("waypoints", waypoints);
        v("waypoints2", waypoints2);
        v("waypoints3", waypoints3);
        v("waypoints4", waypoints4);
        v("waypoints5", waypoints5);
        v("waypoints6", waypoints6);
        v("waypoints7", waypoints7);
        v("waves", waves);
        v("timeBeginWaves", timeBeginWaves);
        v("speedChicken", speedChicken);
        v("HeathChicken", HeathChicken);
        v("timeSpawn", timeSpawn);
        v("ChickenHouse", ChickenHouse);
        v("lastSpawnChicken", lastSpawnChicken);
        v("loop", loop);
        v("huntAlone", huntAlone);
    }
    void OnEnable() override;
    void Update() override;

    // Path 1 to 7, or null for any other number.
    std::vector<Ref<GameObject>>* PathByNumber(int number);

  private:
    Routine WaitTimeBeginWave(float delay);
    Routine WaitBetween2Chicken();
    void Release(GameObject* chicken);

    bool check_NextWave = false;
    int i = 0;
};

}  // namespace pg
