#pragma once
// A word the game says back to the player for a moment: what the wheel
// gave, what a purchase added, why a booster was refused. Show() puts the
// words on the label, pops the card in and takes it away again after a few
// real seconds (the game may be held meanwhile), or when data calls Hide. "{}" in
// the words stands for the amount, written as every count of gold and
// score is (Notice::Count).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace pg {

class Notice : public Behaviour {
  public:
    Ref<GameObject> card;  // what shows and hides; a child of this object
    Ref<Text> label;       // the words, on the card
    float seconds = 2.5f;  // real seconds on screen

    void Fields(FieldVisitor& v) override {
        v("card", card);
        v("label", label);
        v("seconds", seconds);
    }
    void Methods(MethodTable& m) override { m.Add("Hide", &Notice::Hide); }
    void Start() override;
    void Update() override;

    void Show(const std::string& words, int amount = 0);
    void Hide();
    bool Showing() const;

    // The one way a count of gold or score is written: plain digits, as
    // the rolled-up labels read them back.
    static std::string Count(int n);
    // `words` with its first "{}" replaced by Count(amount).
    static std::string Fill(const std::string& words, int amount);

  private:
    Unshared<float> left;
};

}  // namespace pg
