// ".scn" scene animations for the sample set: flat textured quads whose
// placement changes frame by frame (a beetle's legs, a wobbling drop).
// Scene X runs right and Z up the screen; the board draws a scene centred
// on the point it is given.
//
//   SceneFile scene;
//   const int body = scene.AddQuad("zhuk_body.png", -40, -50, 40, 50);
//   for (int f = 0; f < 16; ++f) scene.Place(body, f, 0, 0, 0.1f * f);
//   scene.Write("graph\\m3\\zhuk\\walk.scn");
//
// What it does NOT do: no depth sorting: quads are drawn in the order added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

class SceneFile {
 public:
  explicit SceneFile(int frames) : frames_(frames) {}
  // A quad from (x1, z1) to (x2, z2) with a texture of "graph\scene_tex\";
  // returns its number for Place. Every frame starts at the identity.
  int AddQuad(const std::string& texture, float x1, float z1, float x2, float z2);
  // The quad in frame f: scaled by (sx, sz) and turned by `angle` (radians,
  // clockwise on the screen) about the scene origin, then moved by (dx, dz).
  void Place(int quad, int frame, float dx, float dz, float angle, float sx = 1, float sz = 1);
  void Write(const std::string& name) const;

 private:
  struct Quad {
    std::string texture;
    float x1, z1, x2, z2;
    std::vector<std::vector<float>> matrices;
  };
  int frames_;
  std::vector<Quad> quads_;
};

}  // namespace sampledata
