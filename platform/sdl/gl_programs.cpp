// The device's shader programs: the fragment shader of each colour mode
// written out from a few pieces, compiled with the one vertex shader.
#include "platform/sdl/gl_programs.h"

#include <cstdio>
#include <string>

#include "platform/sdl/gl_functions.h"

namespace {

// Builds and hands out the linked programs the device draws with. Build compiles this vertex
// shader once, then for each shade, with and without texture and alpha test, FragmentSource wraps
// the expression from ColourOf in a full shader, which is compiled and linked into its slot of
// programs_. Get finds a slot by the same Index that Build used, and Release empties them. Build
// and Release need the GL context current and its functions loaded.
const char* kVertexShader = R"(#version 330 core
in vec3 a_pos;
in vec4 a_col;
in vec2 a_uv;
in vec2 a_uv2;
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec4 v_col;
out vec2 v_uv;
out vec2 v_uv2;
void main() {
  // The matrices arrive row-major for row vectors: read as GL's column-major
  // they are transposed, so this is p * world * view * proj.
  gl_Position = u_proj * (u_view * (u_world * vec4(a_pos, 1.0)));
  v_col = a_col;
  v_uv = a_uv;
  v_uv2 = a_uv2;
}
)";

// The colour of one fragment, c, from t (texture unit 0, when sampled) and
// v_col. Without a texture T reads as opaque white, so the products with it
// are written out: rgb + 1 saturates to 1, and T.a * V.a is V.a.
std::string ColourOf(GlShade shade, bool textured) {
  switch (shade) {
    case GlShade::Modulate: return textured ? "t * v_col" : "v_col";
    case GlShade::Add:
      return textured ? "vec4(min(t.rgb + v_col.rgb, vec3(1.0)), t.a * v_col.a)" : "vec4(vec3(1.0), v_col.a)";
    case GlShade::VertexOnly: return textured ? "vec4(v_col.rgb, t.a * v_col.a)" : "v_col";
    // Vertex alpha is the cross-fade weight: 0 shows unit 0 alone, 1 shows unit 1 alone, and 0.25
    // gives three quarters of the first plus a quarter of the second.
    case GlShade::Dual: return "mix(t, texture(u_tex1, v_uv2), v_col.a)";
    case GlShade::Mesh: return "vec4(t.rgb, t.a * u_mesh_alpha)";
    case GlShade::Texture: return textured ? "t" : "vec4(1.0)";
  }
  return "v_col";
}

std::string FragmentSource(GlShade shade, bool textured, bool alpha_test) {
  std::string s =
      "#version 330 core\n"
      "in vec4 v_col;\n"
      "in vec2 v_uv;\n"
      "in vec2 v_uv2;\n"
      "uniform sampler2D u_tex0;\n"
      "uniform sampler2D u_tex1;\n"
      "uniform float u_mesh_alpha;\n"
      "out vec4 o_col;\n"
      "void main() {\n";
  // t exists only in textured shaders, so an untextured expression from ColourOf must not mention
  // it or the shader won't compile.
  if (textured) s += "  vec4 t = texture(u_tex0, v_uv);\n";
  s += "  vec4 c = " + ColourOf(shade, textured) + ";\n";
  // A fragment passes with an 8-bit alpha of at least 1.
  if (alpha_test) s += "  if (c.a * 255.0 < 0.5) discard;\n";
  s += "  o_col = c;\n}\n";
  return s;
}

// Returns 0 on failure, which GL never uses as a shader name. GL copies the source, so src need
// only live through the call.
unsigned Compile(const GlFunctions& gl, GLenum kind, const char* src) {
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &src, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    gl.GetShaderInfoLog(s, sizeof(log), nullptr, log);
    std::fprintf(stderr, "GL shader: %s\n", log);
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// On failure the programs made so far stay in their slots, a failed link's id included, for
// Release to delete. Release must also come before a second Build, which overwrites ids without
// deleting them.
bool GlPrograms::Build(const GlFunctions& gl) {
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, kVertexShader);
  if (!vs) return false;
  bool ok = true;
  for (int shade = 0; shade < kShades && ok; ++shade) {
    const GlShade sh = static_cast<GlShade>(shade);
    const bool always_textured = sh == GlShade::Dual || sh == GlShade::Mesh;
    for (int textured = always_textured ? 1 : 0; textured <= 1 && ok; ++textured) {
      for (int test = 0; test <= 1 && ok; ++test) {
        const std::string src = FragmentSource(sh, textured != 0, test != 0);
        const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, src.c_str());
        if (!fs) {
          ok = false;
          break;
        }
        GlProgram& p = programs_[Index(sh, textured != 0, test != 0)];
        p = GlProgram{};
        p.id = gl.CreateProgram();
        gl.AttachShader(p.id, vs);
        gl.AttachShader(p.id, fs);
        // Locations take effect only at linking, so they are bound first. Fixing them lets one
        // vertex array layout serve all the programs.
        gl.BindAttribLocation(p.id, 0, "a_pos");
        gl.BindAttribLocation(p.id, 1, "a_col");
        gl.BindAttribLocation(p.id, 2, "a_uv");
        gl.BindAttribLocation(p.id, 3, "a_uv2");
        gl.LinkProgram(p.id);
        // Still attached, the shader is only marked for deletion and goes with its program.
        gl.DeleteShader(fs);
        GLint linked = 0;
        gl.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
          char log[1024];
          gl.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
          std::fprintf(stderr, "GL program: %s\n", log);
          ok = false;
          break;
        }
        // Uniform1i writes to the current program. Uniforms a shader doesn't use get location -1,
        // which GL ignores when set.
        gl.UseProgram(p.id);
        p.u_world = gl.GetUniformLocation(p.id, "u_world");
        p.u_view = gl.GetUniformLocation(p.id, "u_view");
        p.u_proj = gl.GetUniformLocation(p.id, "u_proj");
        p.u_mesh_alpha = gl.GetUniformLocation(p.id, "u_mesh_alpha");
        gl.Uniform1i(gl.GetUniformLocation(p.id, "u_tex0"), 0);
        gl.Uniform1i(gl.GetUniformLocation(p.id, "u_tex1"), 1);
      }
    }
  }
  gl.DeleteShader(vs);
  gl.UseProgram(0);
  return ok;
}

void GlPrograms::Release(const GlFunctions& gl) {
  for (GlProgram& p : programs_) {
    if (p.id && gl.DeleteProgram) gl.DeleteProgram(p.id);
    p = GlProgram{};
  }
}

// Dual and Mesh are built only textured, so their untextured slots are never filled; forcing the
// flag avoids returning an empty one.
GlProgram& GlPrograms::Get(GlShade shade, bool textured, bool alpha_test) {
  if (shade == GlShade::Dual || shade == GlShade::Mesh) textured = true;
  return programs_[Index(shade, textured, alpha_test)];
}
