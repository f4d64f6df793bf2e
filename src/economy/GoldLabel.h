#pragma once
// Shows the saved gold balance on a label, with an optional text before it.
// It reads the balance every frame and rebuilds the text only when that
// changed, so a still balance costs no allocation; while a reward pop-up
// has yet to show its amount, it keeps what it shows.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace pg {

class GoldLabel : public Behaviour {
  public:
    std::string prefix;  // before the number, "GOLD: " for example
    Ref<Text> label;     // null: the label on this object

    void Fields(FieldVisitor& v) override {
        v("prefix", prefix);
        v("label", label);
    }
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    // The balance last written: the text is rebuilt only when it changes.
    struct Shown {
        bool valid = false;
        int gold = 0;
    };
    ResetOnCopy<Shown> shown;
};

}  // namespace pg
