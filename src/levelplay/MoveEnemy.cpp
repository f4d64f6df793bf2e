#include "levelplay/MoveEnemy.h"

#include "gamebase/SceneNames.h"
#include "levelplay/Formation.h"
#include "levelplay/GameManagerBehavior.h"
#include "levelplay/ShipHit.h"
#include "levelplay/SpawnChicken.h"
#include "platform/core/Engine.h"
#include "platform/core/Pool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace pg {

namespace {

bool StrictlyWithin(float x, float half) {
    return x > -half && x < half;
}

GameObject* LiveShipRoot() {
    return GameObject::Find(SceneNames::Player_ingame);
}

}  // namespace

std::vector<Ref<GameObject>>& MoveEnemy::Path() {
    if (SpawnChicken* owner = pathOwner.Get())
        if (auto* shared = owner->PathByNumber(pathNumber)) return *shared;
    return waypoints;
}

void MoveEnemy::FlyPathOf(SpawnChicken& spawner, int number) {
    if (!spawner.PathByNumber(number)) return;
    pathOwner = &spawner;
    pathNumber = number;
}

void MoveEnemy::Start() {
    gameManager = GameManagerBehavior::InScene();
    const auto& path = Path();
    if (!path.empty() && path[0]) transform().SetPosition(path[0]->transform.position());
}

bool MoveEnemy::MoveTowards(const glm::vec3& p, float maxStep) {
    const glm::vec3 from = transform().position();
    const glm::vec3 d = p - from;
    const float len = glm::length(d);
    // The arrival test looks at the point written, not at the position read
    // back through a swaying parent, whose rounding could keep it a hair off.
    const glm::vec3 to = (len == 0 || len <= maxStep) ? p : from + d * (maxStep / len);
    transform().SetPosition(to);
    return to == p;
}

void MoveEnemy::FlyPath(std::vector<Ref<GameObject>>& path, float dt) {
    const size_t next = static_cast<size_t>(currentWaypoint) + 1;
    if (currentWaypoint < 0 || next >= path.size() || !path[next]) return;
    const glm::vec3 w = path[next]->transform.position();
    if (!MoveTowards({w.x, w.y, 0}, speed * dt)) return;
    if (currentWaypoint < static_cast<int>(path.size()) - 2) {
        ++currentWaypoint;
    } else {
        if (loop) {
            currentWaypoint = 0;  // from the last point straight on to point 1
        } else {
            if (lastSpawnChicken) Formation::SetMove(Formation::House(), true);
            beginMove = false;  // arrived in its place
        }
        if (huntAlone) beginHuntAlone = true;
    }
}

void MoveEnemy::JoinHunt() {
    if (!ChickenHouse || !StrictlyWithin(ChickenHouse->transform.position().x, 0.2f)) return;
    transform().SetParent(ChickenStartHunt ? &ChickenStartHunt->transform : nullptr);
    beginHunt = true;
    checkInHunt = false;
}

void MoveEnemy::Dive(float dt) {
    Transform& t = transform();
    glm::vec3 p = t.position();
    if (p.y > PlayerY) {
        p += t.right() * (vx * dt) + t.up() * (HeSovy * dt * (vy - 19.8f * elapse_time));
        p.z = -1;
        t.SetPosition(p);
        elapse_time += dt * HeSoelapse_time;
    } else {
        checkOutHunt = true;
        beginHunt = false;
    }
}

void MoveEnemy::Return(std::vector<Ref<GameObject>>& path, float dt) {
    if (path.empty() || !path.back()) return;
    const glm::vec3 last = path.back()->transform.position();
    if (!MoveTowards({last.x, last.y, 1}, speed * dt)) return;
    // It waits on the point until the formation is back in the middle, so
    // it rejoins at the place it left.
    if (!ChickenHouse || !StrictlyWithin(ChickenHouse->transform.position().x, 0.01f)) return;
    transform().SetParent(&ChickenHouse->transform);
    checkOutHunt = false;
}

void MoveEnemy::OnPrewarm() {
    // Any chicken may be sent on a lone dive; its marker is made now.
    if (!dot.ref) dot.ref = Engine::Current().CreateObject("Dot");
}

void MoveEnemy::SetUpLoneDive(std::vector<Ref<GameObject>>& path) {
    GameObject* ship = LiveShipRoot();
    if (!ship || path.size() < 2) return;
    currentWaypoint = 0;
    // The array is shared: every chicken of this path now starts from here
    // and heads for the same spot.
    path[0] = gameObject();
    if (!dot.ref) dot.ref = Engine::Current().CreateObject("Dot");
    dot.ref->transform.SetPosition(ship->transform.position());
    path[1] = dot.ref.Get();
    beginHuntAlone = false;
    beginMove = true;
}

void MoveEnemy::Update() {
    const float dt = Time::deltaTime();
    auto& path = Path();
    // Not exclusive: a looping chicken sent to dive flies both at once.
    if (beginMove) FlyPath(path, dt);
    if (checkInHunt) JoinHunt();
    if (beginHunt) Dive(dt);
    if (checkOutHunt) Return(path, dt);
    if (huntAlone && beginHuntAlone) SetUpLoneDive(path);
}

void MoveEnemy::ScoreAdd() {
    if (!gameManager) return;
    gameManager->SetChecklucky(gameManager->Checklucky() + 1);
    gameManager->SetScore(gameManager->Score() + scoreBonus);
}

void MoveEnemy::moveparabol(glm::vec3 start, glm::vec3 end, float t) {
    PlayerY = end.y;
    vx = (end.x - start.x) / t;
    vy = (end.y - start.y + t * 9.9f * t) / t;
}

ShipHit::Cause MoveEnemy::RamCause() const {
    if (gameObject()->CompareTag(Tags::boss)) return ShipHit::Cause::Boss;
    return ChickenValue == 2 ? ShipHit::Cause::Stone : ShipHit::Cause::Chicken;
}

void MoveEnemy::OnTriggerEnter2D(Collider2D* other) {
    GameObject* ship = other ? other->gameObject() : nullptr;
    if (!ship || !ship->CompareTag(Tags::Player)) return;
    // A ram counts even once the level is over.
    const bool shielded = ShipHit::Apply(ship, gameManager.Get(), EF_PlayerDie.Get(),
                                         ShipHit::Sounds::StopFirst, RamCause());
    if (!shielded && gameManager) gameManager->gameOver = true;
    // The chicken is spent on the ram, without score or drops; a boss stays.
    if (gameObject()->CompareTag(Tags::enemy)) Recycle(gameObject());
}

void MoveEnemy::OnDestroy() {
    if (dot.ref) Recycle(dot.ref.Get());
}

}  // namespace pg
