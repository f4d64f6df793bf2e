#pragma once
// The map's scroll view: on its first frame it scrolls to the furthest level
// won (once more than two are), with inertia held off so the jump does not
// glide on, and it asks for the map's banner.
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace pg {

class ScrollMain : public Behaviour {
  public:
    Ref<ScrollView> scroll;  // the view on this object when the data leaves it empty
    bool LerpV = true;       // the first-frame scroll is still due

    void Fields(FieldVisitor& v) override {
        v("scroll", scroll);
        v("LerpV", LerpV);
    }
    void Start() override;
    void Update() override;

    // The view's position for this many levels won, or a negative number
    // when the view keeps where the scene puts it.
    static float ScrollFor(int levelsDone);
};

}  // namespace pg
