/*
 * Checks how a ParticleState turns images, depth maps and meshes into parallel lists of points,
 * normals and colours, and how those lists are read back. The state tests build textures or meshes
 * of a few elements in memory, fill a state directly and compare it with hand-computed values,
 * without running a frame. The last two tests work on whole systems: one has the manager build
 * them from several sources and checks the slot counts, the other puts a hand-filled state into a
 * running system and asks for source positions slot by slot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "particle_fixture.h"
#include "particles/particle_state_builder.h"
#include "particles/texture_color_sampler.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

namespace trackway::testing {
namespace {

using ParticleStateTest = ParticleFixture;

// A texture whose pixel i (rows from the bottom) has red i + 1, opaque.
std::unique_ptr<Texture2D> Numbered(int w, int h) {
  // Red is cast to 8 bits, so the numbers repeat in larger images: pixel 255 would get 256, stored
  // as 0. The tests that read red back stay at 8 pixels or fewer; the larger images are only
  // counted.
  auto t = std::make_unique<Texture2D>(w, h);
  for (int i = 0; i < w * h; ++i)
    t->SetPixel32(i % w, i / w, Color32(static_cast<std::uint8_t>(i + 1), 0, 0, 255));
  return t;
}

TEST_F(ParticleStateTest, AnImageGivesOnePointPerOpaquePixelInPixelOrder) {
  auto image = Numbered(4, 2);
  ParticleState st;
  // With 1.0f and a zero vector as the last arguments the points land on whole pixel coordinates:
  // pixel 6, whose red is 7, is expected at (6 % 4, 6 / 4) = (2, 1).
  st.FromImage(image.get(), "four by two", nullptr, 1.0f, Vector3::zero());
  ASSERT_EQ(st.positionCount, 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(st.statePositions[static_cast<size_t>(i)],
              Vector3(static_cast<float>(i % 4), static_cast<float>(i / 4), 0));
    EXPECT_EQ(st.stateNormals[static_cast<size_t>(i)], Vector3(0, 0, 1));
    EXPECT_EQ(st.stateColors[static_cast<size_t>(i)].r, i + 1);
  }
  EXPECT_TRUE(st.initialized);
  image->SetPixel32(1, 1, Color32(6, 0, 0, 0));  // pixel 5 transparent
  // A second call on the same state replaces the eight points instead of adding to them. The hole
  // closes up, so pixel 6 moves down to index 5.
  st.FromImage(image.get(), "holed", nullptr, 1.0f, Vector3::zero());
  ASSERT_EQ(st.positionCount, 7);
  EXPECT_EQ(st.statePositions[5], Vector3(2, 1, 0));
  // A column one pixel wide puts each pixel on its own row.
  auto column = Numbered(1, 3);
  st.FromImage(column.get(), "column", nullptr, 1.0f, Vector3::zero());
  ASSERT_EQ(st.positionCount, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(st.statePositions[static_cast<size_t>(i)], Vector3(0, static_cast<float>(i), 0));
}

TEST_F(ParticleStateTest, TheChromaKeyDropsOnlyPixelsNearItInEveryChannel) {
  // The last two rows differ only in blue. With a spread of 0.1 the limit is about 25 of 255, so
  // 20 is near the key and 30 is not, and one channel out of reach is enough to keep the pixel.
  struct Case {
    Color32 pixel;
    float spread;
    bool kept;
  };
  const Case cases[] = {
      {{0, 255, 0, 255}, 0.0f, false},
      {{0, 100, 200, 255}, 0.0f, true},  // only red matches the key
      {{10, 255, 10, 255}, 0.0f, true},
      {{10, 240, 20, 255}, 0.1f, false},  // every channel within 25 of the key's
      {{10, 240, 30, 255}, 0.1f, true},
  };
  for (const Case& c : cases) {
    Texture2D image(1, 1);
    image.SetPixel32(0, 0, c.pixel);
    ParticleState st;
    // The key has to be set before FromImage, because pixels are dropped while the points are
    // being made.
    st.applyChromaKey = true;
    st.chromaKey = Color32(0, 255, 0, 255);
    st.chromaKeySpread = c.spread;
    st.FromImage(&image, "key", nullptr, 1.0f, Vector3::zero());
    EXPECT_EQ(st.positionCount, c.kept ? 1 : 0)
        << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b);
  }
}

TEST_F(ParticleStateTest, DepthMapsPushPointsBackAndLookupsWrapAndTurnNormalsAsDirections) {
  Texture2D image(2, 1), depth(2, 1);
  image.Fill(Color32(255, 255, 255, 255));
  depth.SetPixel32(0, 0, Color32(255, 255, 255, 255));
  // The blue of 101 pins down the rounding: the expected depth is 100 / 255, not the 100.33 / 255
  // that an exact mean of the channels would give.
  depth.SetPixel32(1, 0, Color32(100, 100, 101, 255));
  ParticleState st;
  st.stateImage = &image;
  st.stateDepthMap = &depth;
  st.Initialize();
  EXPECT_FLOAT_EQ(st.statePositions[0].z, -1.0f);
  EXPECT_FLOAT_EQ(st.statePositions[1].z, -100.0f / 255.0f);
  // Replacing the list by hand means keeping positionCount in step with it, since lookups wrap by
  // the count: index 7 gives 7 % 3 = 1, and point (1, 0, 0) moved by the holder's 10 is (11, 0,
  // 0).
  st.statePositions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  st.positionCount = 3;
  Transform* t = Create("Holder")->transform();
  t->setPosition({10, 0, 0});
  st.stateTransform = t;
  st.UpdateMatrix(false);
  EXPECT_EQ(st.GetPosition(7), Vector3(11, 0, 0));
  EXPECT_EQ(st.GetNormal(1), Vector3(0, 0, 1));  // no translation in a normal
  // The image made only two colours, so neither 5 nor 5 % 3 = 2 has an entry, and the write throws
  // instead of growing the list.
  EXPECT_THROW(st.SetColor(5, Color32{}), std::out_of_range);
  ParticleState empty;
  // With neither image nor mesh there is no count to wrap index 3 by, so the lookups have to
  // answer with default values.
  empty.Initialize();
  EXPECT_FALSE(empty.initialized);
  EXPECT_EQ(empty.GetPosition(3), Vector3::zero());
  EXPECT_EQ(empty.GetColor(3), Color32{});
}

TEST_F(ParticleStateTest, MeshStatesSampleTheTextureAtTheirUvsAndCheckThemFirst) {
  Texture2D texture(2, 1);
  texture.SetPixel32(0, 0, Color32(0, 0, 0, 255));
  texture.SetPixel32(1, 0, Color32(200, 0, 0, 255));
  Mesh mesh;
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}});
  // Across two pixels the centres lie at 0.25 and 0.75. The first vertex hits the left centre and
  // reads 0; the second, at 0.5, is halfway between them and reads (0 + 200) / 2 = 100.
  ASSERT_TRUE(mesh.setUv({{0.25f, 0.5f}, {0.5f, 0.5f}}));
  ParticleState st;
  st.FromMeshAndTexture(&mesh, &texture, "mesh", nullptr, 1.0f, Vector3::zero());
  ASSERT_EQ(st.positionCount, 2);
  EXPECT_EQ(st.stateColors[0].r, 0);
  EXPECT_EQ(st.stateColors[1].r, 100);
  EXPECT_EQ(st.stateNormals[0], Vector3(0, 0, 1));
  // Without a coordinate per vertex nothing is replaced.
  Mesh bare;
  bare.setVertices({{5, 5, 5}});
  EXPECT_THROW(st.FromMeshAndTexture(&bare, &texture, "bare", nullptr, 1.0f, Vector3::zero()),
               std::out_of_range);
  EXPECT_EQ(st.statePositions[1], Vector3(1, 0, 0));
  EXPECT_EQ(st.stateMesh.get(), &mesh);
  // FromMesh needs no texture coordinates, so the mesh refused above is accepted here. The colours
  // of the earlier mesh must go with its points.
  st.FromMesh(&bare, "bare", nullptr, 1.0f, Vector3::zero());
  EXPECT_EQ(st.positionCount, 1);
  EXPECT_EQ(st.colorCount, 0);
}

TEST_F(ParticleStateTest, BuildersSizeTheSystemForTheLargestSource) {
  // These give 64 * 64 = 4096 and 32 * 32 = 1024 opaque pixels. The system gets slots for the
  // larger count while each state keeps its own.
  auto big = Numbered(64, 64), small = Numbered(32, 32);
  ParticleSimulator* images = ParticleManager::CreateSystemFromImages({big.get(), small.get()});
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->particleCount, 4096);
  ASSERT_EQ(images->states.size(), 2u);
  EXPECT_EQ(images->states[1].positionCount, 1024);
  Mesh a, b;
  // Here the larger source comes second, whereas the larger image came first, so neither the first
  // nor the last source alone could give both counts.
  a.setVertices(std::vector<Vector3>(100, Vector3::one()));
  b.setVertices(std::vector<Vector3>(300, Vector3::zero()));
  a.setUv(std::vector<Vector2>(100, Vector2::zero()));
  b.setUv(std::vector<Vector2>(300, Vector2::zero()));
  ParticleSimulator* meshes = ParticleManager::CreateSystemFromMeshes({&a, &b}, {small.get(), small.get()});
  ASSERT_NE(meshes, nullptr);
  EXPECT_EQ(meshes->particleCount, 300);
  EXPECT_EQ(static_cast<int>(meshes->particles.size()), 300);
  ASSERT_EQ(meshes->states.size(), 2u);
  EXPECT_EQ(meshes->states[0].stateMesh.get(), &a);
  EXPECT_EQ(meshes->states[1].stateMesh.get(), &b);
  EXPECT_EQ(images->source, kSourceState);
  TextureColorSampler sampler;
  Texture2D four(4, 1);
  for (int i = 0; i < 4; ++i) four.SetPixel32(i, 0, Color32(static_cast<std::uint8_t>(i), 0, 0, 255));
  // Pixel indices wrap around the texture: 5 % 4 = 1, whose red is 1.
  sampler.SetTexture(&four);
  EXPECT_EQ(sampler.GetColor(5).r, 1);
}

TEST_F(ParticleStateTest, OverflowSlotsLapTheStatePointsByTheOffset) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 25;
    p.lifetime = 30.0f;
    p.source = kSourceState;
    p.overflowMode = kOverflowWorld;
    p.overflowOffset = Vector3(0, 1, 0);
  });
  ParticleState st;
  // Filling the lists directly skips the builders, so the count, the initialized flag and the
  // matrix have to be set by hand as well.
  for (int i = 0; i < 10; ++i) st.statePositions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
  st.positionCount = 10;
  st.initialized = true;
  st.stateTransform = Create("Holder")->transform();
  st.UpdateMatrix(false);
  // push_back stores a copy, so the state must be complete, matrix included, before this line;
  // later changes to st would not reach the system.
  s->states.push_back(st);
  WaitReady(*s);
  s->hasOverflowOffset = true;
  for (int p = 0; p < 25; ++p) {
    s->UpdateSourcePosition(p);
    // Slot 23 takes point 23 % 10 = 3 on lap 23 / 10 = 2, so it is expected at (3, 0, 0) plus
    // twice the offset, (3, 2, 0). Lap 0 adds nothing.
    EXPECT_EQ(s->cache->sourcePositions[p],
              Vector3(static_cast<float>(p % 10), static_cast<float>(p / 10), 0))
        << p;
  }
}

}  // namespace
}  // namespace trackway::testing
