/*
 * A click plays its sound, flips and saves the switch, sets the player's volume to 0 or 1, then
 * picks the sprite again. The sprite follows the saved value, as no copy of it is kept here.
 */
#include "screens/Settings.h"

#include "gamebase/FXSound.h"
#include "gamebase/Music.h"
#include "gamebase/SaveKeys.h"
#include "platform/core/GameObject.h"

namespace pg {

namespace {

void ShowLook(Image* image, const std::vector<std::string>& sprites, int saved) {
    // A list with fewer than two sprites leaves the image as it is, since index 1 may be read
    // below.
    if (!image || sprites.size() < 2) return;
    image->sprite = sprites[saved == 1 ? 1 : 0];
}

// Flips a saved switch (only 1 counts as on) and writes the store out.
int Toggle(const char* key) {
    // A stored value other than 1, such as 0 or 5, becomes 1.
    const int now = Saved::GetInt(key) == 1 ? 0 : 1;
    Saved::SetInt(key, now);
    Saved::Save();
    return now;
}

}  // namespace

void Settings::OnEnable() {
    ShowMusicLook();
    ShowSoundLook();
}

void Settings::ShowMusicLook() {
    ShowLook(buttonMusicGame.Get(), buttonClickSprite, Saved::GetInt(SaveKeys::Music));
}

void Settings::ShowSoundLook() {
    ShowLook(buttonMusicBackground.Get(),
             buttonSoundSprite.size() >= 2 ? buttonSoundSprite : buttonClickSprite,
             Saved::GetInt(SaveKeys::Sound));
}

void Settings::ButtonMusicClicked() {
    FXSound::PlayClick();
    const int on = Toggle(SaveKeys::Music);
    // Without a player the choice is still saved; only the volume change is skipped.
    if (Music::THIS() && Music::THIS()->musicAudioSource)
        Music::THIS()->musicAudioSource->SetVolume(static_cast<float>(on));
    ShowMusicLook();
}

void Settings::ButtonBackgroundMusicClicked() {
    FXSound::PlayClick();
    const int on = Toggle(SaveKeys::Sound);
    if (FXSound::THIS() && FXSound::THIS()->fxSound)
        FXSound::THIS()->fxSound->SetVolume(static_cast<float>(on));
    ShowSoundLook();
}

void Settings::Disable() {
    FXSound::PlayClick();
    gameObject()->SetActive(false);
}

}  // namespace pg
