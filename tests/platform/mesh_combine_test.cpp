/*
 * Checks how CombineMeshes joins submeshes of several meshes into one, and how a mesh's index
 * format limits the vertices its triangles can name. The combine tests build a strip, join
 * instances of it under a matrix each, then compare counts and indices with the offset each vertex
 * copy should have. The last test works on a Mesh alone and depends on the order in which format
 * and triangles are set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/mesh.h"
#include "platform/render/mesh_combine.h"
#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

class MeshCombineTest : public SceneFixture {
 protected:
  MeshCombineTest() : SceneFixture(kTestContent) {}

  // A strip of n vertices along x with n - 2 triangles, as two submeshes (first half, second half).
  Mesh* Strip(int n) {
    // The engine takes over the unique_ptr, so tests hold a plain pointer and must not delete it.
    Mesh* m = engine().KeepAsset(std::make_unique<Mesh>());
    std::vector<Vector3> v;
    for (int i = 0; i < n; ++i) v.push_back({static_cast<float>(i / 2), static_cast<float>(i % 2), 0});
    m->setVertices(v);
    std::vector<int> a, b;
    // The triangle's first vertex picks the list. For n = 10, starts 0 to 4 go to submesh 0 and 5
    // to 7 to submesh 1, so the halves are uneven.
    for (int i = 0; i + 2 < n; ++i) (i < n / 2 ? a : b).insert((i < n / 2 ? a : b).end(), {i, i + 1, i + 2});
    m->setSubMeshCount(2);
    m->SetTriangles(a, 0);
    m->SetTriangles(b, 1);
    return m;
  }
};

TEST_F(MeshCombineTest, MergesPastSixteenBitIndicesWithoutWrapping) {
  Mesh* strip = Strip(40000);
  Mesh out;
  // Starting at 16 bits means that the combine itself has to widen the format.
  out.setIndexFormat(IndexFormat::UInt16);
  const Matrix4x4 shifted = Matrix4x4::Translate({0, 0, 5});
  CombineMeshes(out,
                {{strip, 0, Matrix4x4::identity()}, {strip, 1, Matrix4x4::identity()}, {strip, 1, shifted}});
  EXPECT_EQ(out.indexFormat(), IndexFormat::UInt32);
  // Each instance brings all 40000 vertices of its mesh, even though it uses one submesh.
  ASSERT_EQ(out.vertexCount(), 120000);
  EXPECT_EQ(out.subMeshCount(), 1);
  // The last triangle names the third copy's last vertices, far above 65535.
  const std::vector<int>& t = out.triangles();
  ASSERT_FALSE(t.empty());
  // Kept in 16 bits, 119999 would wrap to 54463.
  EXPECT_EQ(t.back(), 80000 + 39999);
  EXPECT_EQ(*std::max_element(t.begin(), t.end()), 119999);
  EXPECT_EQ(out.vertices()[80000], Vector3(0, 0, 5));
}

TEST_F(MeshCombineTest, KeepsOneSubmeshPerInstanceAndSkipsBadInstances) {
  Mesh* strip = Strip(10);
  Mesh out;
  out.setIndexFormat(IndexFormat::UInt16);
  CombineMeshes(out,
                {{strip, 0, Matrix4x4::identity()},
                 {nullptr, 0, Matrix4x4::identity()},
                 {strip, 5, Matrix4x4::identity()},
                 {strip, 1, Matrix4x4::identity()}},
                false);
  EXPECT_EQ(out.indexFormat(), IndexFormat::UInt16);
  EXPECT_EQ(out.subMeshCount(), 2);
  EXPECT_EQ(out.vertexCount(), 20);
  // Skipped instances leave neither an empty submesh nor a gap in the vertices: submesh 1 is the
  // fourth instance, and its first index is 10 + 5 = 15.
  EXPECT_EQ(out.GetTriangles(1).front(), 10 + strip->GetTriangles(1).front());
  EXPECT_TRUE(log().Contains("no submesh 5"));
}

TEST_F(MeshCombineTest, SixteenBitIndicesRefuseVerticesTheyCannotName) {
  Mesh m;
  ASSERT_TRUE(m.setIndexFormat(IndexFormat::UInt16));
  m.setVertices(std::vector<Vector3>(70000));
  // Vertex 69999 exists, but it is above 65535, the highest index 16 bits can hold.
  EXPECT_FALSE(m.setTriangles({0, 1, 69999}));
  EXPECT_TRUE(m.setTriangles({0, 1, 65535}));
  ASSERT_TRUE(m.setIndexFormat(IndexFormat::UInt32));
  EXPECT_TRUE(m.setTriangles({0, 1, 69999}));
  // Narrowing is refused while the triangles name vertex 69999, and the format stays as it was.
  EXPECT_FALSE(m.setIndexFormat(IndexFormat::UInt16));
  EXPECT_EQ(m.indexFormat(), IndexFormat::UInt32);
}

}  // namespace
}  // namespace trackway::testing
