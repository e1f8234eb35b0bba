/*
 * Tests the components that build, merge, place or deform meshes: an icosphere builder, a ground
 * shadow, an animated wave and a merger of child meshes. Small flat quads serve as input, so that
 * expected vertex counts and positions can be worked out by hand. The shadow and wave tests call
 * Start and the per-frame methods directly, which leaves the clock and the positions under the
 * test's control; the merger tests run a frame and look at the hierarchy that results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "track/track_level.h"
#include "track/visuals/blob_shadow.h"
#include "track/visuals/child_mesh_merger.h"
#include "track/visuals/sphere_mesh_builder.h"
#include "track/visuals/wave_mesh.h"

namespace trackway::testing {
namespace {

class MeshBuildersTest : public TrackLevel {
 protected:
  void SetUp() override { LoadLevel(); }

  // A unit square in the y = 0 plane, with both triangles wound the same way. Tests rely on its
  // four vertices, on vertex 0 being the origin and on vertex 3 being (1, 0, 1).
  Mesh* Quad() {
    Mesh* m = engine().KeepAsset(std::make_unique<Mesh>());
    m->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    m->setTriangles({0, 2, 1, 1, 2, 3});
    return m;
  }
  Material* NewMaterial() { return engine().KeepAsset(std::make_unique<Material>()); }
  GameObject* Rendered(const std::string& name, Transform* parent, Material* material, Vector3 at) {
    GameObject* go = Create(name);
    // The parent is set first so that the position given next counts in the parent's space.
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->AddComponent<MeshFilter>()->setMesh(Quad());
    go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    return go;
  }
};

TEST_F(MeshBuildersTest, IcosphereSharesEdgeMidpointsAndClampsItsSubdivisions) {
  struct Case {
    int subdivisions;
    int vertices;
    int triangles;
  };
  // An icosahedron has 12 vertices, 30 edges and 20 faces. One subdivision adds one vertex per
  // edge, 12 + 30 = 42; without shared midpoints the 20 faces would add three each and give 72.
  // The count -3 is clamped to 0.
  for (const Case& c : {Case{0, 12, 20}, Case{1, 42, 80}, Case{2, 162, 320}, Case{-3, 12, 20}}) {
    GameObject* go = Create("Sphere");
    SphereMeshBuilder::Build(go, c.subdivisions, false, 2.0f);
    const Mesh* mesh = go->GetComponent<MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.subdivisions;
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()) / 3, c.triangles) << c.subdivisions;
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
    // Midpoints of straight edges lie inside the sphere, so they must be pushed out to the radius.
    for (const Vector3& v : mesh->vertices()) EXPECT_NEAR(v.magnitude(), 2.0f, 1e-4f);
    EXPECT_FALSE(go->GetComponent<MeshRenderer>()->enabled());
  }
  // A huge count stops at the cap: 10 × 4^7 + 2 vertices, needing 32-bit indices.
  GameObject* big = Create("Big");
  SphereMeshBuilder::Build(big, 20, true, 1.0f);
  const Mesh* mesh = big->GetComponent<MeshFilter>()->mesh();
  // Twenty subdivisions are cut to seven. 163842 vertices are more than a 16-bit index can
  // address, hence the format check below.
  EXPECT_EQ(mesh->vertexCount(), 163842);
  EXPECT_EQ(mesh->triangles().size(), 3u * 20u * 16384u);
  EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt32);
  // A null object must be accepted without a crash.
  SphereMeshBuilder::Build(nullptr, 1, true, 1.0f);
}

TEST_F(MeshBuildersTest, BlobShadowScalesByTheOwnersHeightAndHidesWithoutGround) {
  GameObject* shadow = Create("Shadow");
  shadow->transform()->setLocalScale({2, 2, 2});
  shadow->AddComponent<MeshRenderer>();
  GameObject* owner = Create("Owner");
  auto* blob = owner->AddComponent<BlobShadow>();
  blob->Shadow = shadow;
  // The position is set before Start because Start already places the shadow; the checks after it
  // make no call to Place.
  owner->transform()->setPosition({100, 5, 0});
  blob->Start();
  EXPECT_EQ(shadow->transform()->parent(), state()->transform());
  EXPECT_NEAR(shadow->transform()->position().y, 0.3f, 1e-3f);
  EXPECT_NEAR(shadow->transform()->localScale().x, 2.0f * -1.9167f, 1e-3f);
  owner->transform()->setPosition({100, 40, 0});
  blob->Place();
  // The factor shrinks from 1.9167 at height 5 to 0.4 at height 40. It multiplies the scale of 2
  // that the shadow began with, not the scale left by the placement before, so repeated calls do
  // not compound.
  EXPECT_NEAR(shadow->transform()->localScale().x, 2.0f * -0.4f, 1e-3f);
  EXPECT_TRUE(blob->ShadowRenderer->enabled());
  // Beyond the ground box and with no second origin: hidden.
  owner->transform()->setPosition({5000, 5, 0});
  blob->Place();
  EXPECT_FALSE(blob->ShadowRenderer->enabled());
}

TEST_F(MeshBuildersTest, WaveMeshMovesItsOwnCopyOnlyWhenAnimated) {
  GameObject* go = Create("Water");
  Mesh* shared = Quad();
  go->AddComponent<MeshFilter>()->setMesh(shared);
  auto* wave = go->AddComponent<WaveMesh>();
  wave->Start();
  // Update is called by hand, so the clock stays at 1.5 and the WaveHeight call below is evaluated
  // at the same time as the vertices.
  engine().time().time = 1.5f;
  wave->Update();
  EXPECT_EQ(wave->Mesh->vertices(), shared->vertices());
  wave->Animate = true;
  wave->Update();
  // Vertex 3 sits at x = 1, z = 1, which gives the arguments for WaveHeight.
  const Vector3 v = wave->Mesh->vertices()[3];
  EXPECT_NEAR(v.y, wave->WaveHeight(1.0f, 1.0f), 1e-5f);
  EXPECT_EQ(shared->vertices()[3].y, 0.0f);
  EXPECT_NE(go->GetComponent<MeshFilter>()->mesh(), shared);
}

TEST_F(MeshBuildersTest, MergerMakesOneChildPerMaterialAndKeepsItsOwnObject) {
  Material* a = NewMaterial();
  Material* b = NewMaterial();
  GameObject* root = Create("Rocks");
  // The offset of 10 tells local from world space: merged in world space, the second quad would
  // start at x = 15 instead of 5.
  root->transform()->setPosition({10, 0, 0});
  // The merger's own rendered mesh is neither merged nor destroyed.
  root->AddComponent<MeshFilter>()->setMesh(Quad());
  root->AddComponent<MeshRenderer>()->setSharedMaterial(a);
  Rendered("R1", root->transform(), a, {0, 0, 0});
  Rendered("R2", root->transform(), a, {5, 0, 0});
  Rendered("R3", root->transform(), b, {0, 0, 5});
  // Added last, so that the children are in place when the merger runs.
  root->AddComponent<ChildMeshMerger>();
  RunFrames(1);
  EXPECT_FALSE(GameObject::Find("R1"));
  EXPECT_FALSE(GameObject::Find("R3"));
  ASSERT_EQ(root->transform()->childCount(), 2);
  Transform* first = root->transform()->GetChild(0);
  EXPECT_EQ(first->gameObject()->name(), ChildMeshMerger::kMergedChildName);
  const Mesh* merged = first->GetComponent<MeshFilter>()->mesh();
  // Two quads of four vertices share material a, so R2's vertices begin at index 4.
  ASSERT_EQ(merged->vertexCount(), 8);
  // The second quad sits 5 along x in the merger's space.
  EXPECT_EQ(merged->vertices()[4], Vector3(5, 0, 0));
  EXPECT_EQ(first->GetComponent<MeshRenderer>()->sharedMaterial(), a);
  EXPECT_EQ(root->transform()->GetChild(1)->GetComponent<MeshRenderer>()->sharedMaterial(), b);
  EXPECT_EQ(root->GetComponent<MeshFilter>()->mesh()->vertexCount(), 4);
}

TEST_F(MeshBuildersTest, MergerWithOneMaterialPutsTheMeshOnItsOwnObject) {
  Material* a = NewMaterial();
  GameObject* root = Create("Fence");
  Rendered("P1", root->transform(), a, {0, 0, 0});
  Rendered("P2", root->transform(), a, {0, 0, 3});
  root->AddComponent<ChildMeshMerger>();
  RunFrames(1);
  // With a single material no extra child is made: the root, which had neither filter nor
  // renderer, receives both, and the source children are gone.
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_EQ(root->GetComponent<MeshFilter>()->mesh()->vertexCount(), 8);
  EXPECT_EQ(root->GetComponent<MeshRenderer>()->sharedMaterial(), a);
}

}  // namespace
}  // namespace trackway::testing
