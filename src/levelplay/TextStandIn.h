#pragma once
// Shows another label's words in its own place: the label keeps its rect
// and its part in play (the level state writes it, shows and hides it), and
// is hidden by a look tint (never a field), while this one, on a cosmetic
// object, is drawn where the layout wants it, whenever the label is shown.
// The wave banner's pair stands in so, centred as a pair.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg {

class TextStandIn : public Behaviour {
  public:
    Ref<Text> shown;  // the label whose words this one shows

    void Fields(FieldVisitor& v) override { v("shown", shown); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Copy();
    Unshared<Ref<Text>> self;
};

}  // namespace pg
