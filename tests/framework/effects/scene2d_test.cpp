// Scene animations: a .scn loaded onto the device, truncated or bad files, old versions, frames, the view, instances.
#include "framework/effects/scene2d.h"

#include <cmath>

#include "framework/texture.h"
#include "platform/headless/recording_device.h"
#include "tests/framework/effect_test_support.h"
#include "tests/framework/scene_writer.h"

namespace {

// Two materials (the second fades over three frames), two meshes, three
// nodes moving over four frames.
ScnWriter Sample() {
  ScnWriter w;
  w.frameCount = 4;
  w.materials = {{{1.0}, "a.png"}, {{0.2, 0.4, 0.6}, "b.png"}};
  w.meshes = {ScnWriter::Square(10, 0), ScnWriter::Square(5, 1)};
  for (int n = 0; n < 3; ++n) {
    ScnWriter::Node node;
    for (int f = 0; f < 4; ++f) node.matrices.push_back(ScnWriter::Translation(float(10 * n), 0, float(f)));
    node.mesh = n == 2 ? 1 : 0;
    w.nodes.push_back(node);
  }
  return w;
}

// Outlives the resource cache, which frees the cached scenes' meshes on it.
struct LentDevice {
  RecordingDevice device;
};

class SceneTest : public LentDevice, public EffectTest {
 protected:
  SceneTest() {
    fq->lend_device = &device;
    fq->AddTexture("graph\\scene_tex\\a.png", 32, 32, 64, 64);
    fq->AddTexture("graph\\scene_tex\\b.png", 16, 16);
  }
  CScene2D* Cache(const ScnWriter& w, const std::string& name = "graph\\s.scn") {
    fq->AddFile(name, w.File());
    return rm.GetScene(name.c_str());
  }
  std::vector<RecordingDevice::Draw> MeshDraws() const {
    std::vector<RecordingDevice::Draw> out;
    for (const auto& d : device.draws)
      if (d.kind == RecordingDevice::Draw::Kind::Mesh) out.push_back(d);
    return out;
  }
};

TEST_F(SceneTest, AWrittenSceneLoadsWithItsMeshesOnTheDevice) {
  CScene2D* s = Cache(Sample());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frameCount, 4u);
  EXPECT_EQ(s->playMode, 0);
  ASSERT_EQ(s->materials.size(), 2u);
  EXPECT_EQ(s->materials[1]->textureName, "b.png");
  ASSERT_NE(s->materials[0]->texture, nullptr);
  ASSERT_EQ(device.meshes.size(), 2u);
  // Texture coordinates are mapped into the material's region (32 of 64).
  const auto& m = device.meshes.at(s->meshes[0]->deviceMesh);
  EXPECT_FLOAT_EQ(m.vertices[1].u, 0.5f);
  EXPECT_FLOAT_EQ(m.vertices[1].v, 0.5f);
  EXPECT_FLOAT_EQ(m.vertices[3].v, 0.0f);
  EXPECT_EQ(m.indices.size(), 12u);
  EXPECT_EQ(fq->lends, fq->restores);
  EXPECT_EQ(rm.GetScene("GRAPH\\S.SCN"), s);  // cached, any case

  rm.ReleaseScene(s);
  EXPECT_TRUE(device.meshes.empty());
  EXPECT_EQ(fq->LiveTextures(), 0);
}

TEST_F(SceneTest, EveryTruncationAndEveryBadCountFailsCleanly) {
  const auto bytes = Sample().Bytes();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    CScene2D s;
    // A copy of exactly n bytes, so reading past it is caught by the sanitiser.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(s.Read(cut.data(), cut.size(), 2)) << n;
  }
  CScene2D whole;
  EXPECT_TRUE(whole.Read(bytes.data(), bytes.size(), 2));

  struct Case { const char* what; std::function<void(ScnWriter&)> spoil; } cases[] = {
      {"play mode 3", [](ScnWriter& w) { w.playMode = 3; }},
      {"no materials", [](ScnWriter& w) { w.materials.clear(); }},
      {"no alphas", [](ScnWriter& w) { w.materials[0].alphas.clear(); }},
      {"long name", [](ScnWriter& w) { w.materials[0].name.assign(513, 'x'); }},
      {"no meshes", [](ScnWriter& w) { w.meshes.clear(); }},
      {"no vertices", [](ScnWriter& w) { w.meshes[0].vertices.clear(); }},
      {"no indices", [](ScnWriter& w) { w.meshes[0].indices.clear(); }},
      {"index past the vertices", [](ScnWriter& w) { w.meshes[0].indices[4] = 4; }},
      {"material index", [](ScnWriter& w) { w.meshes[1].material = 2; }},
      {"no nodes", [](ScnWriter& w) { w.nodes.clear(); }},
      {"no matrices", [](ScnWriter& w) { w.nodes[1].matrices.clear(); }},
      {"mesh index", [](ScnWriter& w) { w.nodes[2].mesh = 2; }},
  };
  for (const auto& c : cases) {
    ScnWriter w = Sample();
    c.spoil(w);
    EXPECT_EQ(Cache(w, std::string("graph\\bad_") + c.what + ".scn"), nullptr) << c.what;
  }
  ScnWriter longest = Sample();
  longest.materials[0].name.assign(512, 'y');
  CScene2D ok;
  const auto lb = longest.Bytes();
  EXPECT_TRUE(ok.Read(lb.data(), lb.size(), 2));
  EXPECT_EQ(rm.GetScene("graph\\absent.scn"), nullptr);

  // A missing material picture, no device to lend, or no frame: nothing cached.
  ScnWriter w = Sample();
  w.materials[1].name = "none.png";
  EXPECT_EQ(Cache(w, "graph\\notex.scn"), nullptr);
  ScnWriter still = Sample();
  still.frameCount = 0;
  EXPECT_EQ(Cache(still, "graph\\still.scn"), nullptr);
  fq->lend_device = nullptr;
  EXPECT_EQ(Cache(Sample(), "graph\\nodevice.scn"), nullptr);
  EXPECT_EQ(fq->LiveTextures(), 0);
}

TEST_F(SceneTest, OldVersionsTakeTheirFrameCountFromTheNodes) {
  ScnWriter w = Sample();
  w.version = 1;
  w.frameCount = 99;  // ignored
  w.nodes[1].matrices.resize(6, ScnWriter::Translation(0, 0, 0));
  fq->AddFile("graph\\v1.scn", w.File());
  CScene2D a;
  ASSERT_EQ(a.Load("graph\\v1.scn", 1, 0), 0);
  EXPECT_EQ(a.frameCount, 6u);
  EXPECT_EQ(a.playMode, 0);
  CScene2D b;
  ASSERT_EQ(b.Load("graph\\v1.scn", 1, 1), 0);
  EXPECT_EQ(b.frameCount, 3u);
  EXPECT_EQ(b.playMode, 1);
}

TEST_F(SceneTest, FramesPickNodesMatricesAndMaterialAlphas) {
  ScnWriter w = Sample();
  w.frameCount = 10;
  CScene2D* s = Cache(w);
  ASSERT_NE(s, nullptr);
  fq->lend_projection.m[0][0] = 2;  // passed through to every draw

  s->Render(1, 0.5, 300, 200, 0, false, 1);
  auto draws = MeshDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].mesh_draw.world.m[3][2], 1.0f);
  EXPECT_EQ(draws[2].mesh_draw.world.m[3][0], 20.0f);
  EXPECT_EQ(draws[0].mesh_draw.texture, s->materials[0]->texture->tex);
  EXPECT_FLOAT_EQ(draws[0].mesh_draw.alpha, 128.0f / 255);
  EXPECT_FLOAT_EQ(draws[2].mesh_draw.alpha, 51.0f / 255);  // 0.4 * 0.5
  EXPECT_EQ(draws[0].mesh_draw.projection.m[0][0], 2.0f);
  // Scene X to the right, scene Z up the screen, placed at (x, y).
  const Matrix4& v = draws[0].mesh_draw.view;
  EXPECT_EQ(v.m[3][0], 300.0f);
  EXPECT_EQ(v.m[3][1], 200.0f);
  EXPECT_EQ(v.m[2][1], -1.0f);
  EXPECT_EQ(v.m[1][1], 0.0f);

  // Frames past a list reuse its last entry; full opacity stays exact.
  device.draws.clear();
  s->Render(7, 1.0, 0, 0, 0, false, 1);
  draws = MeshDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].mesh_draw.world.m[3][2], 3.0f);
  EXPECT_FLOAT_EQ(draws[2].mesh_draw.alpha, 153.0f / 255);
  EXPECT_EQ(draws[0].mesh_draw.alpha, 1.0f);
  EXPECT_EQ(fq->lends, fq->restores);

  // A flip-book draws one node per frame, nothing past its nodes.
  s->playMode = 1;
  for (int f : {0, 2, 3, 50}) {
    device.draws.clear();
    s->Render(f, 1, 0, 0, 0, false, 1);
    EXPECT_EQ(MeshDraws().size(), f < 3 ? 1u : 0u) << f;
  }
  // Mode 2: mesh count / frame count nodes, a frame count apart.
  s->playMode = 2;
  s->frameCount = 1;
  device.draws.clear();
  s->Render(0, 1, 0, 0, 0, false, 1);
  EXPECT_EQ(MeshDraws().size(), 2u);  // nodes 0 and 1
  device.draws.clear();
  s->Render(2, 1, 0, 0, 0, false, 1);
  EXPECT_EQ(MeshDraws().size(), 1u);  // nodes 2 and 3: there is no node 3

  // No device to lend: nothing drawn.
  fq->lend_device = nullptr;
  device.draws.clear();
  s->Render(0, 1, 0, 0, 0, false, 1);
  EXPECT_TRUE(MeshDraws().empty());
}

TEST_F(SceneTest, ViewTurnsOppositeWaysWhenPlainOrScaled) {
  auto apply = [](const Matrix4& m, float x, float y, float z) {
    return std::make_pair(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
                          x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1]);
  };
  // A point on the scene's X axis.
  const auto plain = apply(CScene2D::ViewTransform(0, 0, 0.5, false, 1), 10, 0, 0);
  const auto scaled = apply(CScene2D::ViewTransform(0, 0, 0.5, false, 1.0001), 10, 0, 0);
  EXPECT_NEAR(plain.first, 10 * std::cos(0.5), 1e-4);
  EXPECT_NEAR(scaled.first, 10 * std::cos(0.5), 1e-2);
  // The same turn, in opposite directions.
  EXPECT_NEAR(std::fabs(plain.second), 10 * std::sin(0.5), 1e-4);
  EXPECT_NEAR(plain.second, -scaled.second, 1e-2);
  const auto mirrored = apply(CScene2D::ViewTransform(100, 50, 0, true, 2), 10, 0, 3);
  EXPECT_FLOAT_EQ(mirrored.first, 100 - 20);
  EXPECT_FLOAT_EQ(mirrored.second, 50 - 6);
}

TEST_F(SceneTest, InstancesStepFramesLoopOrHoldAndFreeze) {
  CScene2D* s = Cache(Sample());
  ASSERT_NE(s, nullptr);
  CSceneInstance a;
  a.scene = s;
  a.SetFps(30);
  a.Update(0.1);
  EXPECT_EQ(a.frame, 3);
  a.Update(1.0 / 30);  // 4 frames: back to the start
  EXPECT_EQ(a.frame, 0);
  a.SetLoop(false);
  a.Update(1.0);
  EXPECT_EQ(a.frame, 3);
  a.Update(1.0);
  EXPECT_EQ(a.frame, 3);
  a.Update(1e9);  // a stall does not step a billion times
  EXPECT_EQ(a.frame, 3);
  a.SetFps(30);
  EXPECT_TRUE(a.loop);
  a.Update(1e9 + 0.01);
  EXPECT_GE(a.frame, 0);
  EXPECT_LT(a.frame, 4);

  CSceneInstance frozen;
  frozen.scene = s;
  frozen.SetFps(0);
  frozen.Update(5);
  EXPECT_EQ(frozen.frame, 0);

  device.draws.clear();
  frozen.Render(0, 10, 10, 0, 1);
  EXPECT_TRUE(MeshDraws().empty());
  frozen.mirrored = true;
  frozen.Render(1, 10, 10, 0, 1);
  ASSERT_EQ(MeshDraws().size(), 3u);
  EXPECT_EQ(MeshDraws()[0].mesh_draw.view.m[0][0], -1.0f);
  CSceneInstance empty;
  empty.Update(1);
  empty.Render(1, 0, 0, 0, 1);
  EXPECT_EQ(empty.frame, 0);
}

}  // namespace
