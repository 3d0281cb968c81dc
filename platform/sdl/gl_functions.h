// The OpenGL 3.3 core entry points the device uses, as one table loaded
// through SDL_GL_GetProcAddress when a context is made (nothing links libGL).
// Only platform/sdl/ includes this header.
#pragma once

#include <GL/glcorearb.h>

// Every GL entry point the device uses, loaded at creation.
#define QUARN_GL_FUNCTIONS(X)                                           \
  X(PFNGLGETSTRINGPROC, GetString)                                      \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                  \
  X(PFNGLGETFLOATVPROC, GetFloatv)                                      \
  X(PFNGLGETERRORPROC, GetError)                                        \
  X(PFNGLFINISHPROC, Finish)                                            \
  X(PFNGLCLEARPROC, Clear)                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                    \
  X(PFNGLCLEARDEPTHPROC, ClearDepth)                                    \
  X(PFNGLVIEWPORTPROC, Viewport)                                        \
  X(PFNGLENABLEPROC, Enable)                                            \
  X(PFNGLDISABLEPROC, Disable)                                          \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                      \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                      \
  X(PFNGLCOLORMASKPROC, ColorMask)                                      \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                  \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                              \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                    \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                              \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                            \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                  \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                            \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                  \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                      \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                    \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                    \
  X(PFNGLBUFFERDATAPROC, BufferData)                                    \
  X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                            \
  X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)          \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                  \
  X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                            \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                    \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)            \
  X(PFNGLCREATESHADERPROC, CreateShader)                                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                              \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                  \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                  \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                              \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                    \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                      \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                        \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)            \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                        \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                  \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                        \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                  \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                          \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, GetFramebufferAttachmentParameteriv) \
  X(PFNGLREADBUFFERPROC, ReadBuffer)

// Keeps one typed pointer for each OpenGL entry point, so the rest of the code calls GL through a
// table instead of linked symbols. The list macro is the single source of the members: a row pairs
// the pointer type from glcorearb.h with the GL name without its gl prefix, and glClear is called
// as gl.Clear(...). The pointers start null and calling a null one is undefined behaviour, so the
// table has to be filled while a context is current before GlPrograms::Build or a draw uses it.
// GlDevice owns the table through a unique_ptr, and GlPrograms borrows it by const reference for
// each call.
struct GlFunctions {
// Turns one row of the list into one member: X(PFNGLCLEARPROC, Clear) becomes "PFNGLCLEARPROC
// Clear = nullptr;". The semicolon belongs to this macro because the rows have no separators of
// their own. The null initialiser matters: without it a plain GlFunctions object would hold
// indeterminate pointers, and a test such as the one on DeleteProgram in GlPrograms::Release would
// mean nothing. The PFNGL types also carry the calling convention GL uses on the platform, so a
// row's type must be the one made for its function; a mismatched pair still compiles here and goes
// wrong only at the call.
#define QUARN_GL_MEMBER(type, name) type name = nullptr;
  // The macro is passed by name alone, so it is expanded only when the list applies it to each
  // row. Members are therefore declared in list order, and a row given twice fails to compile as a
  // repeated member. To use another GL function, add its row to the list; the member then appears
  // here by itself, and so it does in whatever else expands the same list. Every row but the last
  // needs its trailing backslash, and a // comment inside the list would swallow the rows after
  // it, because lines are joined before comments are removed.
  QUARN_GL_FUNCTIONS(QUARN_GL_MEMBER)
#undef QUARN_GL_MEMBER
};

