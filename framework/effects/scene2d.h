// 3D scene animations drawn flat into the 2D game space.
//
// A ".scn" file holds a small mesh animation exported from a modelling tool:
// textured meshes (materials with one opacity per frame) placed by nodes
// (one matrix per frame). CScene reads it; CScene2D draws it through the
// graphics device's mesh calls, which the engine lends for the purpose, with
// the scene's X axis to the right, its Z axis up the screen and its Y axis
// (depth) dropped. The resource cache owns every CScene2D; each use keeps its
// own playback in a CSceneInstance:
//
//   CSceneInstance anim;
//   anim.scene = g_ResourceManager->GetScene("graph\\drop.scn");
//   anim.SetFps(25);  anim.SetLoop(false);
//   every frame:  anim.Update(dt);  anim.Render(1.0, x, y, 0.0, 1.0);
//
// Play modes: 0 draws every node each frame; 1 draws node number `frame`
// (a flip-book); 2 draws every frame-count-th node starting at `frame`.
// Material textures come from "graph\scene_tex\" through the resource cache,
// with texture coordinates mapped into their regions (texture packs work).
//
// What it does NOT do: no lighting, no depth sorting, no use of the two
// matrices stored at the head of the file; frames beyond a material's or a
// node's list reuse its last entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/quarn.h"
#include "platform/graphics_device.h"

class CTexture;

class CScene {
 public:
  struct Mesh;
  struct Material {
    CScene* owner = nullptr;
    std::vector<double> alphas;  // one per frame
    std::string textureName;
    CTexture* texture = nullptr;
  };
  struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  // a triangle list
    Material* material = nullptr;  // one of the scene's materials
    CScene* owner = nullptr;
    std::uint32_t deviceMesh = 0;  // while device objects exist
  };
  struct Node {
    std::vector<Matrix4> matrices;  // one per frame
    Mesh* mesh = nullptr;  // one of the scene's meshes
    CScene* owner = nullptr;
  };
  class CTextureManager {
   public:
    virtual ~CTextureManager() = default;
    virtual CTexture* LoadTexture(const std::string& name, int flags) = 0;
    virtual void ReleaseTexture(CTexture* texture) = 0;
  };

  // Limits of every count in the file.
  static constexpr std::uint32_t kMaxCount = 24000;
  static constexpr std::uint32_t kMaxNameLength = 512;

  CScene() = default;
  virtual ~CScene();
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;

  // Parses a whole ".scn" file; false on any count out of range, index out of
  // range or early end. What was read before a failure stays.
  bool Read(const void* data, std::size_t size, int version);
  // Asks the texture manager for every material texture and puts every mesh
  // on the device. 0, or -1 when a texture is missing or a mesh could not be
  // made (the others are still made).
  int CreateDeviceObjects(IGraphicsDevice* device);
  void ReleaseDeviceObjects();
  // Draws `frame` with the view and projection already chosen.
  void DrawFrame(int frame, double alpha, const Matrix4& view, const Matrix4& projection);

  std::uint32_t frameCount = 0;
  int currentFrame = 0;
  int playMode = 65535;  // 65535 when the file has none
  float matrixA[16] = {};
  float matrixB[16] = {};
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<Node>> nodes;
  IGraphicsDevice* device = nullptr;
  std::unique_ptr<CTextureManager> textureManager;

 private:
  void DrawNode(const Node& node, int frame, double alpha, const Matrix4& view, const Matrix4& projection);
};

class CScene2D : public CScene {
 public:
  // Textures from the resource cache under "graph\scene_tex\"; they belong to
  // the cache, so releasing one here does nothing.
  class CViewerTextureManager : public CTextureManager {
   public:
    CTexture* LoadTexture(const std::string& name, int flags) override;
    void ReleaseTexture(CTexture*) override {}
  };

  CScene2D();
  ~CScene2D() override;

  // 0 on success, -1 on failure. Versions before 2 carry no play mode: `mode`
  // gives it (and mode 1 makes the frame count the node count).
  int Load(const char* name, int version, int mode);
  void Render(int frame, double alpha, double x, double y, double angle, bool mirrored, double scale);
  // Removes every material texture from the resource cache.
  void ReleaseTextures();
  // The view of a draw at (x, y): scene X right, scene Z up the screen.
  static Matrix4 ViewTransform(double x, double y, double angle, bool mirrored, double scale);
};

// One playback of a cached scene: frame, time within it, loop and speed.
struct CSceneInstance {
  CScene2D* scene = nullptr;  // not owned
  int frame = 0;
  double time = 0;
  bool loop = true;
  double period = 1.0 / 30;  // seconds per frame; 0 = frozen
  bool mirrored = false;

  void SetFps(double fps);
  void SetLoop(bool on) { loop = on; }
  void Update(double dt);
  void Render(double alpha, double x, double y, double angle, double scale);
};
