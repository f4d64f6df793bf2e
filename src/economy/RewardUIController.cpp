/*
 * Plays the reward pop-up as one coroutine and tells the screens when it opens and closes. Reward
 * starts Animate, which ends in Close, and isRewarding makes both Reward and Close do nothing
 * while the show runs. The veiling count is shared by the engine's pop-ups, while veils remembers
 * whether this one is counted in it. The count is given back by Unveil, either when the amount has
 * counted up or when the object is disabled first.
 */
#include "economy/RewardUIController.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "economy/EconomyCarry.h"
#include "economy/RewardBurstAnimation.h"
#include "economy/RewardRequests.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace pg {

RewardEvent& RewardUIController::RewardUIOpened() {
    return Engine::Current().Get<EconomyCarry>().RewardUIOpened;
}
RewardEvent& RewardUIController::RewardUIClosed() {
    return Engine::Current().Get<EconomyCarry>().RewardUIClosed;
}
int& RewardUIController::veiling() {
    return Engine::Current().Get<EconomyCarry>().veiling;
}

void RewardEvent::Add(const void* key, std::function<void()> handler) {
    // A key holds one handler at most, so adding again replaces the old one and moves it to the
    // end of the calling order.
    Remove(key);
    handlers_.emplace_back(key, std::move(handler));
}

void RewardEvent::Remove(const void* key) {
    std::erase_if(handlers_, [key](const auto& h) { return h.first == key; });
}

void RewardEvent::Raise() const {
    // The copy keeps the walk valid while handlers add or remove entries. A handler removed by an
    // earlier one in the same raise is still called.
    const auto present = handlers_;
    for (const auto& h : present) h.second();
}

namespace {

void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}

double Now() {
    return Engine::Current().time.time;
}

}  // namespace

void RewardUIController::OnDisable() {
    // The animation ends with the object; a pop-up switched off mid-way
    // must not refuse every later reward, nor hold the balance labels.
    isRewarding = false;
    Unveil();
}

void RewardUIController::Unveil() {
    // Both the end of the count and OnDisable come here; the flag makes the second call do
    // nothing, so the shared count drops once.
    if (!veils.value) return;
    veils.value = false;
    if (veiling() > 0) --veiling();
}

void RewardUIController::Reward(int rewardValue) {
    if (isRewarding) return;
    StartCoroutine(Animate(rewardValue));
}

void RewardUIController::Close() {
    if (isRewarding) return;
    gameObject()->SetActive(false);
    RewardUIClosed().Raise();
    SetActive(rewardUIBG, false);
}

Routine RewardUIController::Animate(int rewardValue) {
    RewardUIOpened().Raise();
    isRewarding = true;
    if (!veils.value) {
        veils.value = true;
        ++veiling();
    }
    SetActive(congratsText, false);
    SetActive(reward, false);
    SetActive(sunburst, false);
    SetActive(animatedGiftBox, true);
    double start = Now();

    // The shake and the burst are looks only: the cosmetic stream.
    RandomStream& looks = Random::Cosmetic();
    // With waits of exactly 0.07 s this gives 29 poses, the last at 1.96 s.
    while (Now() - start < 2.0) {
        if (GameObject* box = animatedGiftBox.Get()) {
            box->transform.localEulerAngles = {0, 0, looks.Range(-10.f, 10.f)};
            box->transform.localScale = {looks.Range(0.9f, 1.3f), looks.Range(0.9f, 1.3f),
                                         looks.Range(0.9f, 1.3f)};
        }
        co_await WaitForSeconds{0.07f};
    }

    start = Now();
    // The burst grows from the last random pose, so the size does not jump.
    const glm::vec3 from = animatedGiftBox ? animatedGiftBox->transform.localScale : glm::vec3(1);
    // Blended over 0.2 s but cut at 0.15 s: the box bursts three quarters
    // of the way to its full size.
    while (Now() - start < 0.15) {
        // At 0.1 s f is 0.5, so a box that began at scale 1 stands at 10.5.
        const float f = static_cast<float>((Now() - start) / 0.2);
        if (GameObject* box = animatedGiftBox.Get())
            box->transform.localScale = from + (glm::vec3(20) - from) * f;
        co_await NextFrame{};
    }

    SetActive(animatedGiftBox, false);
    SetActive(reward, true);
    SetActive(coinIcon, true);

    // One coin per frame: 300 coins take 300 frames, about 5 s at 60 frames a second. Zero leaves
    // the old text.
    for (int i = 1; i <= rewardValue; ++i) {
        if (Text* t = rewardText.Get()) t->text = "+" + std::to_string(i);
        co_await NextFrame{};
    }
    // The whole amount shows: the balance may follow.
    Unveil();
    co_await WaitForSeconds{0.2f};

    SetActive(congratsText, true);
    SetActive(sunburst, true);
    // Searched after the sunburst is on, because FindActive passes over inactive objects.
    if (auto* burst = RewardRequests::FindActive<RewardBurstAnimation>())
        burst->ShowStartAnimation();
    if (animateReward && reward)
        if (auto* anim = reward->GetComponent<Animator>()) anim->SetTrigger("Reward");
    co_await WaitForSeconds{1.f};

    // Lowered before the last wait, so Close is accepted during that second and by the call below.
    isRewarding = false;
    co_await WaitForSeconds{1.f};

    // If the pop-up was closed during the wait, closing again would raise the closed event twice.
    if (gameObject()->activeInHierarchy()) Close();
}

}  // namespace pg
