#include "economy/RewardRequests.h"

#include <array>

#include "economy/RewardState.h"
#include "platform/core/Log.h"

namespace pg {

int& RewardRequests::riding() {
    return Engine::Current().Get<RewardState>().riding;
}
int& RewardRequests::owed() {
    return Engine::Current().Get<RewardState>().owed;
}

namespace {

// Who took each slot. Made once, when the screens' types are registered, as
// the type registry is, and only read while engines run, on any thread; not
// a game's state, so a fresh game keeps it.
std::array<RewardRequester, kRewardSlots> requesters;

int Bit(int slot) {
    return 1 << slot;
}

void Lower(int slots, const char* why) {
    for (int i = 0; i < kRewardSlots; ++i) {
        const RewardRequester* r = RewardRequests::At(i);
        if (!(slots & Bit(i)) || !r || !r->isSet()) continue;
        r->lower();
        DeviceLog().info("ads: {} lowered: {}", r->flag, why);
    }
}

}  // namespace

void RewardRequests::Register(RewardSlot slot, RewardRequester requester) {
    requesters[static_cast<size_t>(slot)] = std::move(requester);
}

void RewardRequests::Unregister(RewardSlot slot) {
    requesters[static_cast<size_t>(slot)] = RewardRequester{};
}

const RewardRequester* RewardRequests::At(int slot) {
    if (slot < 0 || slot >= kRewardSlots) return nullptr;
    const RewardRequester& r = requesters[static_cast<size_t>(slot)];
    return r.isSet ? &r : nullptr;
}

int RewardRequests::Raised() {
    int bits = 0;
    for (int i = 0; i < kRewardSlots; ++i)
        if (const RewardRequester* r = At(i); r && r->isSet()) bits |= Bit(i);
    return bits;
}

void RewardRequests::ShowAsked() {
    const int raised = Raised();
    owed() &= raised;
    riding() = raised & ~owed();
}

void RewardRequests::RequestCameToNothing() {
    const int raised = Raised();
    owed() &= raised;
    Lower(raised & ~owed() & ~riding(), "no advert was shown for it");
}

void RewardRequests::NotShown() {
    Lower(riding(), "its advert was not shown");
    riding() = 0;
}

void RewardRequests::PayRaised() {
    for (int i = 0; i < kRewardSlots; ++i) {
        const RewardRequester* r = At(i);
        if (!r || !r->isSet()) {
            owed() &= ~Bit(i);
            continue;
        }
        Behaviour* screen = r->findActive();
        if (!screen) {
            // Kept for the next advert shown.
            owed() |= Bit(i);
            continue;
        }
        owed() &= ~Bit(i);
        r->callback(*screen);
    }
}

}  // namespace pg
