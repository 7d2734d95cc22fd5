/*
 * Registers the mesh renderer component with its material, shape and color as data fields.
 */
#include "platform/ui/MeshRenderer.h"

namespace platform {

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::material).Field("shape", &MeshRenderer::shape).Field("color", &MeshRenderer::color);
}
PLATFORM_REGISTER_COMPONENT(MeshRenderer);

}  // namespace platform
