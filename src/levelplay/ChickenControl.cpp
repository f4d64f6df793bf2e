#include "levelplay/ChickenControl.h"

#include <algorithm>

#include "gamebase/SceneNames.h"
#include "levelplay/Formation.h"
#include "levelplay/MoveEnemy.h"
#include "levelplay/RandomBulletEnemy.h"
#include "platform/core/Time.h"

namespace pg {

void ChickenControl::OnLoaded() {
    // Gathering and sending hunters in play then allocates nothing.
    chicken.reserve(kMaxGathered);
    if (ChickenStartHunt) ChickenStartHunt->ReserveChildren(kMaxGathered);
}

void ChickenControl::Start() {
    GameObject* house = Formation::House();
    if (auto* fire = house ? house->GetComponent<RandomBulletEnemy>() : nullptr)
        fire->begin = willSpawnBullet;
}

void ChickenControl::MakeArrayWithChicken() {
    const size_t n = ChickenHouse ? ChickenHouse->transform.childCount() : 0;
    // A formation of 50 or more is left ungathered, as is an empty one.
    if (n >= 1 && n <= kMaxGathered) {
        if (chicken.size() < std::max<size_t>(kMaxHunters, n))
            chicken.resize(std::max<size_t>(kMaxHunters, n));
        for (size_t k = 0; k < n; ++k) {
            GameObject* child = ChickenHouse->transform.GetChild(k)->gameObject();
            if (auto* me = child->GetComponent<MoveEnemy>()) {
                me->HeSovy = HeSovy;
                me->HeSoelapse_time = HeSoElapse_time;
            }
            chicken[k] = child;
        }
    }
    StartCoroutine(WaitTime());
}

Routine ChickenControl::WaitTime() {
    co_await WaitForSeconds{timeBeginHunt};
    if (checkHunt) beginHunt = true;
}

void ChickenControl::Update() {
    if (!beginHunt) return;
    timeCount += Time::deltaTime();
    if (!(timeCount > 0.5f)) return;
    GameObject* ship = GameObject::Find(SceneNames::Player_ingame);
    if (!ship) return;
    if (chickenCount >= kMaxHunters) {
        timeCount = 0;
        return;
    }
    if (chicken.size() < static_cast<size_t>(kMaxHunters)) chicken.resize(kMaxHunters);
    // Empty slots are skipped at once; a slot whose chicken has been killed
    // still holds it (recycled, not freed) and takes its turn.
    while (!chicken[static_cast<size_t>(chickenCount)] && chickenCount < kMaxHunters - 1)
        ++chickenCount;
    if (GameObject* hunter = chicken[static_cast<size_t>(chickenCount)].Get()) Send(hunter, ship);
    timeCount = 0;
    if (chickenCount <= kMaxHunters - 1) ++chickenCount;
}

void ChickenControl::Send(GameObject* hunter, GameObject* ship) {
    MoveEnemy* me = hunter->GetComponent<MoveEnemy>();
    if (!me) return;
    me->checkInHunt = true;
    me->ChickenHouse = ChickenHouse.Get();
    me->ChickenStartHunt = ChickenStartHunt.Get();
    me->timeHunt = timeHunt;
    // Planned now, flown from wherever the chicken is when the formation
    // next passes the centre.
    me->moveparabol(hunter->transform.position(), ship->transform.position(), timeHunt);
}

}  // namespace pg
