#pragma once
// The reward pop-up: a gift box shakes and bursts, the amount counts up,
// the congratulations and light rays come on, and the pop-up closes itself.
// The screen that opens it has already credited the amount (in the same
// save as its timer or counter), so the count only shows it: leaving the
// screen mid-animation loses nothing and no claim is paid twice.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg {

// Handlers without arguments, each under the key of whoever added it, so a
// screen can take its own out again. Raising calls the handlers present when
// it began, so a handler may take itself out.
class RewardEvent {
  public:
    void Add(const void* key, std::function<void()> handler);
    void Remove(const void* key);
    void Raise() const;
    size_t HandlerCount() const { return handlers_.size(); }

  private:
    std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

class RewardUIController : public Behaviour {
  public:
    static RewardEvent& RewardUIOpened();
    static RewardEvent& RewardUIClosed();
    // Pop-ups whose amount is credited but not yet shown. While there are
    // any, the balance labels keep what they show, so the gold behind the
    // dimmed pop-up does not tell what was won before the pop-up does.
    static int& veiling();

    Ref<GameObject> animatedGiftBox;
    Ref<GameObject> congratsText;
    Ref<GameObject> sunburst;
    Ref<GameObject> reward;  // the reward display; its animator plays "Reward"
    Ref<GameObject> coinIcon;
    Ref<Text> rewardText;
    bool animateReward = true;
    Ref<GameObject> rewardUIBG;
    bool isRewarding = false;

    void Fields(FieldVisitor& v) override {
        v("animatedGiftBox", animatedGiftBox);
        v("congratsText", congratsText);
        v("sunburst", sunburst);
        v("reward", reward);
        v("coinIcon", coinIcon);
        v("rewardText", rewardText);
        v("animateReward", animateReward);
        v("rewardUIBG", rewardUIBG);
        v("isRewarding", isRewarding);
    }
    void Methods(MethodTable& m) override {
        m.Add("Reward", &RewardUIController::Reward);
        m.Add("Close", &RewardUIController::Close);
    }

    void OnDisable() override;

    // Starts the animation for an amount already credited, unless one runs.
    void Reward(int rewardValue);
    // Closes the pop-up, unless an animation runs.
    void Close();

  private:
    Routine Animate(int rewardValue);
    void Unveil();
    Unshared<bool> veils;
};

}  // namespace pg
