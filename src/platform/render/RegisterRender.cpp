#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pg {

// The render behaviour types the data loader can create.
void RegisterRenderTypes() {
    Types::Register<Camera>("Camera");
    Types::Register<SpriteRenderer>("SpriteRenderer");
    Types::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace pg
