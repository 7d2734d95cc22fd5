/*
 * Keeps one list of OpenGL functions as a macro and expands it into pointer variables that carry
 * the functions' usual names. Code in host::gl, or with a using directive for it, calls glClear
 * and the rest as if they were linked in, while the call goes through a pointer. Load has to
 * succeed with a context current before the first such call.
 */
#pragma once

// The OpenGL 3.3 core entry points the renderer uses, loaded through SDL once a context exists.
#include <GL/glcorearb.h>

// An X-macro: whoever expands the list passes a macro X that gets a pointer type and a name for
// each function, so one new row reaches every expansion. The type has to be the one belonging to
// the name, because a pointer fetched by name is called through that type with no further check.
// Rows are joined by the backslash at their end, and joining happens before comments are removed,
// so a line comment inside the list would swallow the rows after it. The last row has no
// backslash, which ends the macro.
#define HOST_GL_FUNCTIONS(X)                                          \
  X(PFNGLVIEWPORTPROC, glViewport)                                    \
  X(PFNGLSCISSORPROC, glScissor)                                      \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                \
  X(PFNGLCLEARPROC, glClear)                                          \
  X(PFNGLENABLEPROC, glEnable)                                        \
  X(PFNGLDISABLEPROC, glDisable)                                      \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                  \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                  \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                  \
  X(PFNGLCULLFACEPROC, glCullFace)                                    \
  X(PFNGLGETERRORPROC, glGetError)                                    \
  X(PFNGLGETSTRINGPROC, glGetString)                                  \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                              \
  X(PFNGLFINISHPROC, glFinish)                                        \
  X(PFNGLFLUSHPROC, glFlush)                                          \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                              \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                        \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                              \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                          \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                      \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)              \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                            \
  X(PFNGLCREATESHADERPROC, glCreateShader)                            \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                    \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                  \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                  \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                  \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                  \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                  \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                  \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                    \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                      \
  X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                                \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                \
  X(PFNGLTEXPARAMETERFVPROC, glTexParameterfv)

namespace host::gl {

// The row for glClear turns into "extern PFNGLCLEARPROC glClear;" here. With extern this only
// declares the pointer, so any number of source files can include the header while a single one
// holds the definitions.
#define HOST_GL_DECLARE(type, name) extern type name;
// glcorearb.h declares the functions themselves only when GL_GLEXT_PROTOTYPES is defined; without
// it the names are left for these variables. Inside the namespace they also stay apart from global
// symbols of the same name that a linked GL library may export.
HOST_GL_FUNCTIONS(HOST_GL_DECLARE)
#undef HOST_GL_DECLARE

// Loads every entry point of the current context; false (with the missing name) if one is absent.
bool Load(const char*& missing);

}  // namespace host::gl
