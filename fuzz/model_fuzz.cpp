// glTF files from the fuzzer: the model reader must return an error or meshes whose every index
// lies inside their vertices, never crash.
#include "platform/render/Model.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto model = platform::ParseModel(std::string_view(reinterpret_cast<const char*>(data), size), "models/Fuzz.gltf");
  if (!model) return 0;
  for (const auto& [name, mesh] : model.value()->meshes) {
    if (mesh->indices.size() % 3) std::abort();
    for (uint32_t i : mesh->indices)
      if (i >= mesh->vertices.size()) std::abort();
  }
  return 0;
}
