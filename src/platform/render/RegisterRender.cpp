#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/ViewShake.h"

namespace pg {

// The render behaviour types the data loader can create.
void RegisterRenderTypes() {
    Types::Register<Camera>("Camera");
    Types::Register<SpriteRenderer>("SpriteRenderer");
    Types::Register<ParticleSystem>("ParticleSystem");
    Types::Register<ViewShake>("ViewShake");
}

}  // namespace pg
