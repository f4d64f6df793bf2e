/*
 * Starts a one-shot coroutine that activates the referenced object, if there is one.
 */
#include "levelplay/WaitBossBeginGun.h"

namespace pg {

void WaitBossBeginGun::Start() {
    StartCoroutine(BeginGun());
}

Routine WaitBossBeginGun::BeginGun() {
    co_await WaitForSeconds{kDelay};
    if (GameObject* guns = shotBoss.Get()) guns->SetActive(true);
}

}  // namespace pg
