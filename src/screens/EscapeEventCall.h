#pragma once
// A popup's back key: while it is in play (and the topmost of the back-key
// behaviours, BackKeyOrder), the back key calls onBack, the popup's own way
// of closing (a dialog's No, the settings' close), so the screen under it
// does not hear that press. A popup whose objects stay on when it closes
// switches this behaviour off instead.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyRules.h"

namespace pg {

class EscapeEventCall : public Behaviour {
  public:
    std::vector<MethodCall> onBack;
    // The frame this came into play: the press that opened the popup does
    // not close it.
    ResetOnCopy<uint64_t> enabledFrame;

    void Fields(FieldVisitor& v) override { v("onBack", onBack); }
    void Methods(MethodTable& m) override { m.Add("OnClick", &EscapeEventCall::OnClick); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnClick();
};

}  // namespace pg
