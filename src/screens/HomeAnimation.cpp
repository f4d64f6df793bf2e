#include "screens/HomeAnimation.h"

#include "platform/core/GameObject.h"

namespace pg {

void HomeAnimation::Start() {
    if (!HomeAnimator) HomeAnimator = gameObject()->GetComponent<Animator>();
}

void HomeAnimation::Show() {
    // A tap in the screen's first frame can come before Start.
    if (!HomeAnimator) HomeAnimator = gameObject()->GetComponent<Animator>();
    if (HomeAnimator) HomeAnimator->SetSwitch("Running", true);
}

void HomeAnimation::Hide() {
    if (HomeAnimator) HomeAnimator->SetSwitch("Running", false);
}

}  // namespace pg
