#pragma once
// What a level shows and plays on top of play, and never feeds back into
// it: the points a kill gave rising and fading where it died, a sting with
// them, and the burst and sound of a hit the shield took. It lives on an
// object marked cosmetic inside the HUD, so recordings of play never see
// it; the game only tells it what happened. It fills its parent's rect and
// may sit anywhere in the HUD: under the top strip's children, the banners
// and panels drawn after the strip stay above the popups.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace pg {

class Text;
class RectTransform;

class Feedback : public Behaviour {
  public:
    float popupSeconds = 0.9f;
    float popupRise = 110;  // canvas units over a popup's life
    std::string scoreSting = "ScoreSting";
    float stingGap = 0.09f;       // real seconds: a burst of kills rings once
    Ref<GameObject> shieldBurst;  // effect template
    std::string shieldSound = "ShieldBurst";

    void Fields(FieldVisitor& v) override {
        v("popupSeconds", popupSeconds);
        v("popupRise", popupRise);
        v("scoreSting", scoreSting);
        v("stingGap", stingGap);
        v("shieldBurst", shieldBurst);
        v("shieldSound", shieldSound);
    }
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The points `points` shown where a kill happened (world position);
    // nothing without a running feedback object.
    static void ScorePopup(glm::vec3 world, int points);
    // A hit the shield took, at the ship (world position).
    static void ShieldBurst(glm::vec3 world);

    // The popups on screen now, for tests.
    int LivePopups() const;

  private:
    struct Slot {
        Text* text = nullptr;
        RectTransform* rect = nullptr;
        float alpha = 1;  // the label's own opacity, at the start of its fade
        glm::vec2 from{0, 0};
        float age = 0;
        bool live = false;
    };
    void Show(glm::vec3 world, int points);
    void Burst(glm::vec3 world);

    Unshared<std::vector<Slot>> slots;
    Unshared<size_t> next;
    Unshared<double> lastSting;
};

}  // namespace pg
