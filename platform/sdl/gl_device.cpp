#include "platform/sdl/gl_device.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "platform/sdl/sdl_window.h"

namespace {
// The few GL entry points of the first form, loaded at creation.
using PFN_Clear = void (*)(GLbitfield);
using PFN_ClearColor = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
using PFN_Viewport = void (*)(GLint, GLint, GLsizei, GLsizei);
PFN_Clear gl_clear = nullptr;
PFN_ClearColor gl_clear_color = nullptr;
PFN_Viewport gl_viewport = nullptr;
}  // namespace

GlDevice::~GlDevice() { Release(); }

bool GlDevice::LoadFunctions() {
  gl_clear = reinterpret_cast<PFN_Clear>(SDL_GL_GetProcAddress("glClear"));
  gl_clear_color = reinterpret_cast<PFN_ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  gl_viewport = reinterpret_cast<PFN_Viewport>(SDL_GL_GetProcAddress("glViewport"));
  return gl_clear && gl_clear_color && gl_viewport;
}

bool GlDevice::Create(IWindow* window, const DeviceParams& params) {
  Release();
  auto* w = dynamic_cast<SdlWindow*>(window);
  if (!w || !w->sdl_window()) return false;
  SDL_Window* sw = w->sdl_window();
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return false;
  }
  context_ = ctx;
  sdl_window_ = sw;
  params_ = params;
  if (!LoadFunctions()) {
    Release();
    return false;
  }
  SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  gl_viewport(0, 0, params.width, params.height);
  return true;
}

void GlDevice::Release() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  sdl_window_ = nullptr;
}

void GlDevice::Clear(std::uint32_t argb) {
  if (!context_) return;
  gl_clear_color(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 ((argb >> 24) & 0xFF) / 255.0f);
  gl_clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlDevice::Present() {
  if (context_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(sdl_window_));
}
