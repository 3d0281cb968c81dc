// GlPrograms: the OpenGL device's shader programs, one small program for
// each way a draw combines its texture and vertex colours, each made with and
// without the alpha test, all compiled and linked when the device is created.
// A draw picks its program from its state and runs no branch per pixel; the
// alpha test costs only the draws that need it.
//
//   GlPrograms programs;
//   programs.Build(gl);                              after the context exists
//   GlProgram& p = programs.Get(GlShade::Modulate, textured, alpha_test);
//   ... UseProgram(p.id), uniforms through p's locations ...
//   programs.Release(gl);                            before the context goes
//
// Every program shares one vertex shader (position through world, view and
// projection; colour; two texture-coordinate pairs) and samples texture
// unit 0 (and 1 for the cross-fade). What it does NOT do: no state caching
// beyond remembering the uniforms each program was last given (the device
// compares and sets them).
#pragma once

#include <cstdint>

#include "platform/graphics_device.h"

struct GlFunctions;

// How the texture colour T and the vertex colour V combine (see
// PipelineState): the three batch modes, the cross-fade quad, the meshes
// of the 3D scenes, and T alone (Modulate where V is opaque white: the
// product gives T, with no colour to carry to each pixel).
enum class GlShade { Modulate, Add, VertexOnly, Dual, Mesh, Texture };

struct GlProgram {
  unsigned id = 0;
  int u_world = -1, u_view = -1, u_proj = -1, u_mesh_alpha = -1;
  // The uniforms as last set on this program; `loaded` is false until the
  // first draw sets them all.
  bool loaded = false;
  Matrix4 world, view, proj;
  float mesh_alpha = 1.0f;
};

class GlPrograms {
 public:
  // Makes every program; false (and a line on standard error) when one does
  // not compile or link. The programs made so far stay until Release.
  bool Build(const GlFunctions& gl);
  void Release(const GlFunctions& gl);
  // The cross-fade and the meshes always sample their textures; `textured`
  // false reads the texture as opaque white without sampling it.
  GlProgram& Get(GlShade shade, bool textured, bool alpha_test);

 private:
  static constexpr int kShades = 6;
  static int Index(GlShade shade, bool textured, bool alpha_test) {
    return static_cast<int>(shade) * 4 + (textured ? 2 : 0) + (alpha_test ? 1 : 0);
  }
  GlProgram programs_[kShades * 4];
};
