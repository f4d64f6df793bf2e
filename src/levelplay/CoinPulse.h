#pragma once
// A pulse on the HUD's coin counter each time its count changes (a coin has
// landed): a copy of the coin icon swells over the counter's own and
// settles. It sits on a cosmetic child of the counter and only reads the
// count's label.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class Image;
class RectTransform;
class Text;

class CoinPulse : public Behaviour {
  public:
    Ref<Text> count;  // the label whose changes are pulsed
    float seconds = 0.3f;
    float swell = 1.45f;  // the icon's scale at the start of a pulse

    void Fields(FieldVisitor& v) override {
        v("count", count);
        v("seconds", seconds);
        v("swell", swell);
    }
    void OnEnable() override;
    void Update() override;

    bool Pulsing() const { return left.value > 0; }

  private:
    Unshared<std::string> seen;
    Unshared<float> left;
    Unshared<Ref<Image>> icon;
    Unshared<Ref<RectTransform>> rect;
};

}  // namespace pg
