#pragma once
// Every enemy's flight: along its waypoint path into its place in the
// formation, the dive at the ship when its formation controller sends it,
// the way back, and the lone dives of chickens that hunt on their own. It
// holds the enemy's health and score, and destroys the ship it rams unless
// the shield takes the hit. The kill itself is the player's bullets' work.
#include <glm/glm.hpp>
#include <vector>

#include "levelplay/ShipHit.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class GameManagerBehavior;
class SpawnChicken;

class MoveEnemy : public Behaviour {
  public:
    // The template's own path. A spawner hands the chicken one of its shared
    // paths instead (FlyPathOf); Path() is the one actually flown.
    std::vector<Ref<GameObject>> waypoints;
    int currentWaypoint = 0;  // the point last reached; flies towards the next
    int scoreBonus = 0;
    Ref<GameObject> ChickenHouse;      // the formation to return to after a dive
    Ref<GameObject> ChickenStartHunt;  // the parent while diving
    Ref<GameObject> EF_PlayerDie;      // the ship's explosion
    int Heath = 0;                     // 0 or less: killed
    int ChickenValue = 1;              // death sound: 1 a chicken, 2 a stone
    float HeSovy = 1;                  // factor on the dive's vertical speed
    float HeSoelapse_time = 1.5f;      // rate of the dive clock
    bool lastSpawnChicken = false;     // the last chicken of its turn
    bool beginMove = true;             // flying the path
    bool loop = false;
    bool huntAlone = false;
    bool beginHuntAlone = false;  // a lone dive is due
    bool beginHunt = false;       // diving
    bool checkInHunt = false;     // sent; waits for the formation to pass the centre
    bool checkOutHunt = false;    // flying back after a dive
    float speed = 0;              // along the path and back, units per second
    float timeHunt = 2;           // planned length of a dive

    void Fields(FieldVisitor& v) override {
        v("waypoints", waypoints);
        v("currentWaypoint", currentWaypoint);
        v("scoreBonus", scoreBonus);
        v("ChickenHouse", ChickenHouse);
        v("ChickenStartHunt", ChickenStartHunt);
        v("EF_PlayerDie", EF_PlayerDie);
        v("Heath", Heath);
        v("ChickenValue", ChickenValue);
        v("HeSovy", HeSovy);
        v("HeSoelapse_time", HeSoelapse_time);
        v("lastSpawnChicken", lastSpawnChicken);
        v("beginMove", beginMove);
        v("loop", loop);
        v("huntAlone", huntAlone);
        v("beginHuntAlone", beginHuntAlone);
        v("beginHunt", beginHunt);
        v("checkInHunt", checkInHunt);
        v("checkOutHunt", checkOutHunt);
        v("speed", speed);
        v("timeHunt", timeHunt);
    }
    void Methods(MethodTable& m) override { m.Add("ScoreAdd", &MoveEnemy::ScoreAdd); }

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnDestroy() override;

    // One kill's reward: the lucky-drop count and the score.
    void ScoreAdd();
    // Plans a dive from start towards end lasting t seconds: a throw under a
    // gravity of 9.9 that comes down to end.y after t.
    void moveparabol(glm::vec3 start, glm::vec3 end, float t);

    // The path flown: the spawner's shared array, so every chicken of one
    // path sees a lone diver's changes to it; the template's own otherwise.
    std::vector<Ref<GameObject>>& Path();
    void FlyPathOf(SpawnChicken& spawner, int number);

    float Vx() const { return vx; }
    float Vy() const { return vy; }
    float DiveFloor() const { return PlayerY; }
    GameObject* Dot() const { return dot.ref.Get(); }
    void OnPrewarm() override;

  private:
    // What to call a ram of the ship by this enemy.
    ShipHit::Cause RamCause() const;

    // The lone diver's target point. A new instance makes its own; a pooled
    // instance keeps it when it is reset for its next spawn, so a long level
    // does not pile up one empty object per lone diver spawned.
    struct KeptDot {
        Ref<GameObject> ref;
        KeptDot() = default;
        KeptDot(const KeptDot&) {}
        KeptDot& operator=(const KeptDot&) { return *this; }
    };

    // Moves straight towards p by at most maxStep; true once on p.
    bool MoveTowards(const glm::vec3& p, float maxStep);
    void FlyPath(std::vector<Ref<GameObject>>& path, float dt);
    void JoinHunt();
    void Dive(float dt);
    void Return(std::vector<Ref<GameObject>>& path, float dt);
    void SetUpLoneDive(std::vector<Ref<GameObject>>& path);

    Ref<GameManagerBehavior> gameManager;
    KeptDot dot;
    Ref<SpawnChicken> pathOwner;  // whose shared path is flown, if any
    int pathNumber = 0;
    float vx = 0;
    float vy = 0;
    float PlayerY = 0;      // the dive ends at or below this height
    float elapse_time = 0;  // the dive clock; never set back
};

}  // namespace pg
