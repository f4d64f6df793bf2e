/*
 * Drives the animator's "Running" parameter when the panel is enabled or hidden. Whichever of Show
 * and Start runs first fills in a missing animator, and without one Show and Hide do nothing.
 */
#include "screens/BeforePlayAnimation1.h"

#include "platform/core/GameObject.h"

namespace pg {

void BeforePlayAnimation1::Start() {
    if (!BeforeStartAnimator) BeforeStartAnimator = gameObject()->GetComponent<Animator>();
}

void BeforePlayAnimation1::Show() {
    // The first opening comes before Start.
    if (!BeforeStartAnimator) BeforeStartAnimator = gameObject()->GetComponent<Animator>();
    if (BeforeStartAnimator) BeforeStartAnimator->SetTrigger("Running");
}

void BeforePlayAnimation1::Hide() {
    if (BeforeStartAnimator) BeforeStartAnimator->SetBool("Running", false);
}

}  // namespace pg
