/*
 * Defines the function pointers listed in Gl.h and fills them by name; Load needs a current
 * context and must succeed before they are called.
 */
#include "host/desktop/Gl.h"

#include <SDL2/SDL.h>

namespace host::gl {

#define HOST_GL_DEFINE(type, name) type name = nullptr;
HOST_GL_FUNCTIONS(HOST_GL_DEFINE)
#undef HOST_GL_DEFINE

bool Load(const char*& missing) {
// Stops at the first name not found.
#define HOST_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));    \
  if (!name) {                                                    \
    missing = #name;                                              \
    return false;                                                 \
  }
  HOST_GL_FUNCTIONS(HOST_GL_LOAD)
#undef HOST_GL_LOAD
  return true;
}

}  // namespace host::gl
