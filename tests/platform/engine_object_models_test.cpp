/*
 * Checks the data rules of meshes, materials, textures, audio clips and sprites, mostly without
 * running a frame. A test fills an object, tries input that must be refused, and then confirms
 * that the stored data is intact and that the fixture's log holds the expected number of errors.
 * Copies and weak pointers show who keeps a texture alive.
 */
#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class EngineObjectModelsTest : public SceneFixture {};

TEST_F(EngineObjectModelsTest, MeshSubmeshesJoinIntoTheTrianglesAndAreCheckedOneByOne) {
  Mesh mesh;
  EXPECT_EQ(mesh.subMeshCount(), 1);
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh.setSubMeshCount(2);
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
  EXPECT_TRUE(mesh.SetTriangles({1, 3, 2}, 1));
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{1, 3, 2}));

  // Index 7 has no vertex among the 4, submesh 2 is past the last one and -1 is below the first.
  // Each of the three logs an error, and the 6 stored indices stay.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 7}, 1));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 2));
  EXPECT_TRUE(mesh.GetTriangles(-1).empty());
  EXPECT_EQ(mesh.triangles().size(), 6u);
  EXPECT_EQ(log().Count(LogType::Error, "submesh"), 3);

  Mesh copy(mesh);
  EXPECT_EQ(copy.subMeshCount(), 2);
  EXPECT_EQ(copy.GetTriangles(1), (std::vector<int>{1, 3, 2}));

  // Setting the whole list folds the mesh back to one submesh. Growing to 3 keeps the triangles,
  // as the added submeshes are empty, and 0 drops them.
  EXPECT_TRUE(mesh.setTriangles({0, 1, 2}));
  EXPECT_EQ(mesh.subMeshCount(), 1);
  mesh.setSubMeshCount(3);
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
  mesh.setSubMeshCount(0);
  EXPECT_TRUE(mesh.triangles().empty());
}

TEST_F(EngineObjectModelsTest, MeshAttributesHoldOneEntryPerVertexOrNone) {
  Mesh mesh;
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(mesh.setTriangles({0, 1, 2}));
  EXPECT_TRUE(mesh.setUv({{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(mesh.setTangents(std::vector<Vector4>(3, Vector4(1, 0, 0, -1))));
  EXPECT_TRUE(mesh.setColors32(std::vector<Color32>(3, Color32(1, 2, 3, 4))));
  BoneWeight w;
  w.boneIndex1 = 1;
  w.weight0 = 0.25f;
  w.weight1 = 0.75f;
  EXPECT_TRUE(mesh.setBoneWeights(std::vector<BoneWeight>(3, w)));
  mesh.setBindposes({Matrix4x4::identity(), Matrix4x4::identity()});

  EXPECT_FALSE(mesh.setUv2({{0, 0}}));
  EXPECT_FALSE(mesh.setNormals({{0, 0, 1}, {0, 0, 1}}));
  EXPECT_TRUE(mesh.uv2().empty());
  EXPECT_EQ(log().Count(LogType::Error, "for 3 vertices refused"), 2);

  Mesh copy(mesh);
  EXPECT_EQ(copy.boneWeights()[2], w);
  EXPECT_EQ(copy.colors32()[0], Color32(1, 2, 3, 4));
  EXPECT_EQ(copy.bindposes().size(), 2u);

  // Vertices of another count leave no attribute naming vertices that are gone.
  mesh.setVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(mesh.uv().empty());
  EXPECT_TRUE(mesh.tangents().empty());
  EXPECT_TRUE(mesh.boneWeights().empty());
  EXPECT_TRUE(mesh.triangles().empty());
  // Bind poses count bones, not vertices, so they outlive the new vertex count and go with Clear.
  EXPECT_EQ(mesh.bindposes().size(), 2u);
  mesh.Clear();
  EXPECT_TRUE(mesh.bindposes().empty());
  EXPECT_EQ(mesh.subMeshCount(), 1);
}

TEST_F(EngineObjectModelsTest, MaterialTexturesKeepOffsetScaleAndTheTexturesTheyOwn) {
  Material material;
  EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0, 0));
  EXPECT_EQ(material.GetTextureScale("_MainTex"), Vector2(1, 1));
  std::weak_ptr<Texture2D> watched;
  {
    auto texture = std::make_shared<Texture2D>(2, 2);
    watched = texture;
    material.SetTexture("_DetailTex", texture);
  }
  material.SetTextureOffset("_DetailTex", {0.5f, 0.25f});
  material.SetTextureScale("_DetailTex", {2, 3});
  ASSERT_FALSE(watched.expired());
  EXPECT_EQ(material.GetTexture("_DetailTex"), watched.lock().get());

  Material copy(material);
  EXPECT_EQ(copy.GetTexture("_DetailTex"), watched.lock().get());
  EXPECT_EQ(copy.GetTextureOffset("_DetailTex"), Vector2(0.5f, 0.25f));
  EXPECT_EQ(copy.GetTextureScale("_DetailTex"), Vector2(2, 3));
  EXPECT_EQ(copy.GetTexturePropertyNames(), std::vector<std::string>{"_DetailTex"});

  // The cast picks the raw pointer overload, since a bare nullptr would also fit a shared pointer.
  // The copy holds its own share, so the texture dies when both have let go.
  material.SetTexture("_DetailTex", static_cast<Texture2D*>(nullptr));
  copy.SetTexture("_DetailTex", static_cast<Texture2D*>(nullptr));
  EXPECT_TRUE(watched.expired());
}

TEST_F(EngineObjectModelsTest, TextureSamplerSettingsStartAsTheEnginesDefaults) {
  Texture2D texture(0, 0);
  EXPECT_EQ(texture.filterMode(), FilterMode::Bilinear);
  EXPECT_EQ(texture.anisoLevel(), 1);
  EXPECT_EQ(texture.wrapMode(), TextureWrapMode::Repeat);
  EXPECT_EQ(texture.mipMapBias(), 0.0f);
}

TEST_F(EngineObjectModelsTest, AudioClipSamplesAreCopiedInAndOutFromAFrameOffset) {
  AudioClip* clip = AudioClip::Create("tone", 4, 2, 8, false);
  ASSERT_NE(clip, nullptr);
  // 4 frames at 8 per second last 0.5 s, and 2 channels make 4 * 2 = 8 floats.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->data().size(), 8u);
  // The offset counts frames: 1 skips 1 * 2 = 2 floats, so 6 of the 7 values fit and the last is
  // dropped.
  EXPECT_TRUE(clip->SetData({1, 2, 3, 4, 5, 6, 7}, 1));  // one float short of the end
  EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 1, 2, 3, 4, 5, 6}));
  std::vector<float> out(4, -1.0f);
  // Frame 3 starts at float 6, so two values are copied and the rest of out keeps its -1. Offset 4
  // is already past the last frame.
  EXPECT_TRUE(clip->GetData(out, 3));
  EXPECT_EQ(out, (std::vector<float>{5, 6, -1, -1}));
  EXPECT_FALSE(clip->GetData(out, 4));

  EXPECT_EQ(AudioClip::Create("none", 0, 1, 8, false), nullptr);
  EXPECT_EQ(AudioClip::Make("none", 4, 1, -1), nullptr);
  EXPECT_EQ(log().Count(LogType::Error, "refused"), 2);
}

TEST_F(EngineObjectModelsTest, SpriteBoundsFollowThePivotAndPixelsPerUnit) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  std::weak_ptr<Texture2D> watched = texture;
  std::unique_ptr<Sprite> sprite = Sprite::Create(std::move(texture), Rect(0, 0, 64, 32), {0, 0}, 32);
  EXPECT_FALSE(watched.expired());
  // 64 x 32 pixels at 32 per unit make 2 x 1 units; with the pivot in the corner, the centre lies
  // half that size away from it.
  EXPECT_EQ(sprite->bounds().center, Vector3(1, 0.5f, 0));
  EXPECT_EQ(sprite->bounds().extents, Vector3(1, 0.5f, 0));
  EXPECT_EQ(sprite->textureRect(), Rect(0, 0, 64, 32));

  // A rate of 0 cannot be divided by, so it is logged and replaced by the default. The middle
  // pivot puts the centre at the origin.
  std::unique_ptr<Sprite> centred = Sprite::Create(nullptr, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 0);
  EXPECT_EQ(centred->pixelsPerUnit(), Sprite::kDefaultPixelsPerUnit);
  EXPECT_EQ(centred->bounds().center, Vector3(0, 0, 0));
  EXPECT_EQ(log().Count(LogType::Error, "pixels per unit refused"), 1);
}

}  // namespace
}  // namespace trackway::testing
