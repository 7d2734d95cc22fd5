/*
 * Binds the renderer's public fields to the names data uses for them; no drawing happens here.
 */
#include "platform/ui/MeshRenderer.h"

namespace platform {

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
  t.Field("material", &MeshRenderer::material).Field("shape", &MeshRenderer::shape).Field("color", &MeshRenderer::color);
  t.Field("mesh", &MeshRenderer::mesh);
}
PLATFORM_REGISTER_COMPONENT(MeshRenderer);

}  // namespace platform
