#pragma once
// A coin in play. It waits on its physics body until the ship touches it;
// then it counts at once, flies towards the HUD's coin counter (tag
// "Finish") and goes back to the pool timeDelay seconds later. A coin with
// moveSpecial flies to the counter as soon as it is spawned, uncounted and
// out of reach, and is switched off on arrival.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class CoinController : public Behaviour {
  public:
    bool moveSpecial = false;
    Ref<GameObject> EF_TakeItem;     // spawned at the ship on a pick-up
    float timeDelay = 0.2f;          // pick-up to recycling, game seconds
    Ref<GameObject> endCoinPositon;  // the HUD coin counter, found when enabled

    void Fields(FieldVisitor& v) override {
        v("moveSpecial", moveSpecial);
        v("EF_TakeItem", EF_TakeItem);
        v("timeDelay", timeDelay);
        v("endCoinPositon", endCoinPositon);
    }
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    // Makes `count` of `coin` ahead of play, with enough of its pick-up
    // effect for a run of coins taken together.
    static void Prewarm(GameObject* coin, size_t count);

    // The flight to the counter, one step per physics step, covering a
    // growing share of what is left of the way.
    Routine MoveCoin();

  private:
    void DestroyCoinPool();
    Routine DisableCoin(Ref<GameObject> obj, float delay);
    void ShowFirstChild(bool on);
};

}  // namespace pg
