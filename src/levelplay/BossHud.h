#pragma once
// The boss in the HUD: a warning banner and its sound when the turn that
// brings a boss is next (three seconds or more before it flies in), and a
// bar of its own under the HUD's top strip that shows the boss's health
// while it is in play, in place of the small bar over its head, which it
// hides with a look tint (never a field). It sits on a cosmetic object of
// the HUD and only reads the level state, the turns and the boss's bar.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace pg {

class GameManagerBehavior;
class HealthBar;

class BossHud : public Behaviour {
  public:
    Ref<GameObject> bar;      // shown while a boss is in play
    Ref<RectTransform> fill;  // its width follows the boss's health
    Ref<GameObject> banner;   // the warning
    float warnSeconds = 2.6f;
    std::string warnSound = "BossWarning";

    void Fields(FieldVisitor& v) override {
        v("bar", bar);
        v("fill", fill);
        v("banner", banner);
        v("warnSeconds", warnSeconds);
        v("warnSound", warnSound);
    }
    void OnLoaded() override;
    void Start() override;
    void Update() override;

    // Whether the turn of index `turn` releases a boss, as Start found.
    bool BossTurn(int turn) const;

  private:
    void Warn();
    void ShowBar();

    Unshared<Ref<GameManagerBehavior>> gameManager;
    Unshared<std::vector<bool>> bossTurns;
    Unshared<int> seenWave;
    Unshared<float> warnLeft;
    Unshared<float> fullWidth;
    Unshared<Ref<HealthBar>> hidden;  // the boss bar whose own picture is hidden
};

}  // namespace pg
