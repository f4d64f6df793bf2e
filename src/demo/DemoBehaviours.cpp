/*
 * Moves and drives the objects of a demo scene from the frame loop, and registers their classes by
 * name. The moving ones read a position, change it by the frame's or the clock's time and write it
 * back, keeping at most a base height between frames. The advert one sends its timer and its
 * button through the same request path, then reports through a label.
 */
#include "demo/DemoBehaviours.h"

#include <algorithm>
#include <cmath>

#include "economy/AdsManager.h"
#include "economy/AdsMediator.h"
#include "gamebase/SaveKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace pg {

void DemoScroll::Update() {
    glm::vec3 p = transform().localPosition;
    p.y -= speed * Time::deltaTime();
    // Adding two heights rather than resetting keeps the overshoot, so stacked tiles stay aligned:
    // with a height of 12.8, a y of -12.9 becomes 12.7.
    if (p.y <= -tileHeight) p.y += 2 * tileHeight;
    transform().localPosition = p;
}

void DemoShipFollow::Update() {
    Camera* cam = Camera::main();
    if (!cam || !Input::GetMouseButton(0)) return;
    glm::vec3 target = cam->ScreenToWorldPoint(Input::mousePosition());
    target.y = std::clamp(target.y, minY, maxY);
    target.x = std::clamp(target.x, -3.4f, 3.4f);
    glm::vec3 p = transform().position();
    // For a positive rate the share of the gap closed grows with frame time but does not pass 1,
    // so a long frame cannot overshoot; at rate 12 and 0.02 s it is about 0.21.
    const float k = 1 - std::exp(-followRate * Time::deltaTime());
    p.x += (target.x - p.x) * k;
    p.y += (target.y - p.y) * k;
    transform().SetPosition(p);
}

void DemoBob::Start() {
    baseY_ = transform().localPosition.y;
}

void DemoBob::Update() {
    glm::vec3 p = transform().localPosition;
    // Worked out afresh from the height stored in Start, so rounding does not build up; 6.2831853
    // is two pi, which makes frequency cycles per second.
    p.y = baseY_ + amplitude * std::sin(Time::time() * frequency * 6.2831853f + p.x * 1.7f);
    transform().localPosition = p;
}

void DemoClicker::OnClick_Play() {
    if (source) source->PlayOneShot(clip);
    ++presses_;
    if (label) label->text = "PRESSED " + std::to_string(presses_);
}

void DemoAdRequests::Start() {
    next_ = Time::realtimeSinceStartup() + firstAfter;
    if (AdsMediator::Instance()) AdsMediator::Instance()->showMyBanner();
}

void DemoAdRequests::Update() {
    if (every > 0 && Time::realtimeSinceStartup() >= next_) {
        // Steps from the due time, not from now, so a late frame does not shift the schedule.
        next_ += every;
        OnClick_ShowAd();
    }
    if (!status) return;
    const AdsManager* ads = AdsManager::AdInstance().Get();
    const char* state = !ads            ? "NO ADVERT MANAGER"
                        : ads->adLoaded ? "AN ADVERT IS READY"
                                        : "NO ADVERT LOADED";
    // Rewrites the label only when the state or the count has changed; shownAsked_ starts at -1,
    // so the first pass writes it.
    if (status->text.rfind(state, 0) != 0 || asked_ != shownAsked_) {
        shownAsked_ = asked_;
        status->text = std::string(state) + "\nASKED " + std::to_string(asked_);
    }
}

void DemoAdRequests::OnClick_ShowAd() {
    ++asked_;
    if (AdsMediator::Instance()) AdsMediator::Instance()->ShowAd();
}

void DemoGold::Awake() {
    Saved::SetGold(gold);
}

void RegisterDemoTypes() {
    Types::Register<DemoScroll>("DemoScroll");
    Types::Register<DemoShipFollow>("DemoShipFollow");
    Types::Register<DemoBob>("DemoBob");
    Types::Register<DemoClicker>("DemoClicker");
    Types::Register<DemoAdRequests>("DemoAdRequests");
    Types::Register<DemoGold>("DemoGold");
}

}  // namespace pg
