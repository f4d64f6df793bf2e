#pragma once
// The settings popup: two switches, music and sound effects, each saved at
// once and applied as the volume of its player's source. Opening the popup
// only reads the saved switches to choose the looks; it never writes them,
// so looking at the settings cannot change the player's choice.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"

namespace pg {

class Settings : public Behaviour {
  public:
    // Sprites of a switch: index 0 the off look, index 1 the on look.
    std::vector<std::string> buttonClickSprite;
    // The sound button's own pair, for art that draws the two switches
    // differently; empty: it uses buttonClickSprite as the music button does.
    std::vector<std::string> buttonSoundSprite;
    Ref<Image> buttonMusicGame;        // the music switch
    Ref<Image> buttonMusicBackground;  // the sound-effects switch, despite its name

    void Fields(FieldVisitor& v) override {
        v("buttonClickSprite", buttonClickSprite);
        v("buttonSoundSprite", buttonSoundSprite);
        v("buttonMusicGame", buttonMusicGame);
        v("buttonMusicBackground", buttonMusicBackground);
    }
    void Methods(MethodTable& m) override {
        m.Add("ButtonMusicClicked", &Settings::ButtonMusicClicked);
        m.Add("ButtonBackgroundMusicClicked", &Settings::ButtonBackgroundMusicClicked);
        m.Add("Disable", &Settings::Disable);
    }
    void OnEnable() override;

    void ButtonMusicClicked();
    // Switches the sound effects, not the music.
    void ButtonBackgroundMusicClicked();
    void Disable();

  private:
    void ShowMusicLook();
    void ShowSoundLook();
};

}  // namespace pg
