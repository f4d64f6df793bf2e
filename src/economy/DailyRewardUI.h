#pragma once
// The daily gift's button: "CLAIM" while the gift may be taken, otherwise
// the time left; a claim opens the reward pop-up.
#include "economy/RewardScreen.h"

namespace pg {

class DailyRewardUI : public RewardScreen {
  public:
    Ref<Button> DailyRewardBtn;

    void Fields(FieldVisitor& v) override {
        RewardScreen::Fields(v);
        v("DailyRewardBtn", DailyRewardBtn);
    }
    void Methods(MethodTable& m) override {
        m.Add("ShowStartUI", &DailyRewardUI::ShowStartUI);
        m.Add("GrabDailyReward", &DailyRewardUI::GrabDailyReward);
        m.Add("ShowRewardUI", &DailyRewardUI::ShowRewardUI);
        m.Add("HideRewardUI", &DailyRewardUI::HideRewardUI);
    }

    void Update() override;

    void ShowStartUI();
    void GrabDailyReward();
};

}  // namespace pg
