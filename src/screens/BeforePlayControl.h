#pragma once
// Swaps the before-play panel for a shop panel and back. Without a shop
// panel the before-play panel stays, so a tap never leaves the player with
// neither.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class BeforePlayControl : public Behaviour {
  public:
    Ref<GameObject> BeforePlayObj;
    Ref<GameObject> ShopObj;

    void Fields(FieldVisitor& v) override {
        v("BeforePlayObj", BeforePlayObj);
        v("ShopObj", ShopObj);
    }
    void Methods(MethodTable& m) override {
        m.Add("BP_ShowShop", &BeforePlayControl::BP_ShowShop);
        m.Add("BP_ShowBeforePanel", &BeforePlayControl::BP_ShowBeforePanel);
    }
    void BP_ShowShop();
    void BP_ShowBeforePanel();
};

}  // namespace pg
