#pragma once
// On a label of the endless defeat panel: the gold the run earned, a tenth
// of the coins picked up, which the level state has just added.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace pg {

class EndlessCoinEarn : public Behaviour {
  public:
    Ref<Text> CoinsEarnText;
    int32_t coinint = 0;

    void Fields(FieldVisitor& v) override {
        v("CoinsEarnText", CoinsEarnText);
        v("coinint", coinint);
    }
    void OnEnable() override;
};

}  // namespace pg
