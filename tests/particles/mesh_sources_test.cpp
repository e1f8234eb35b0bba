/*
 * Checks how meshes feed particle systems: vertices read from plain and skinned meshes into world
 * space, systems that emit from them, triangle subdivision and the copying of settings between
 * systems. The source tests build a mesh and its object by hand, then compare the source's
 * vertices or the particles born on them. After a change of pose a skinned source shows it once
 * UpdateBones and then UpdateVertices have run.
 */
#include <gtest/gtest.h>

#include "particle_fixture.h"
#include "particles/bezier_spline.h"
#include "particles/mesh_data_utility.h"
#include "particles/particle_event_settings.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace trackway::testing {
namespace {

using MeshSourcesTest = ParticleFixture;

void ExpectSourceVec(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(MeshSourcesTest, ASkinnedVertexFollowsTheBoneItIsWeightedTo) {
  Mesh mesh;
  mesh.setVertices({{1, 0, 0}, {0, 1, 0}});
  // Vertex 0 hangs fully on bone 2 and vertex 1 fully on bone 0, so moving bone 2 may change only
  // the first.
  BoneWeight onTwo;
  onTwo.boneIndex0 = 2;
  onTwo.weight0 = 1.0f;
  BoneWeight onZero;
  onZero.weight0 = 1.0f;
  ASSERT_TRUE(mesh.setBoneWeights({onTwo, onZero}));
  std::vector<Ref<Transform>> bones;
  std::vector<Matrix4x4> bindposes;
  for (int b = 0; b < 3; ++b) {
    Transform* t = Create("Bone")->transform();
    t->setPosition(Vector3(0, static_cast<float>(b), 0));
    bones.emplace_back(t);
    // Taken after the bone is placed: bone matrix times bind pose is then the identity, and the
    // source starts with the mesh's own vertices.
    bindposes.push_back(t->worldToLocalMatrix());
  }
  mesh.setBindposes(bindposes);
  GameObject* body = Create("Body");
  auto* renderer = body->AddComponent<SkinnedMeshRenderer>();
  renderer->setSharedMesh(&mesh);
  renderer->setBones(bones);
  SkinnedMeshSource source = ParticleSimulator::CreateSkinnedMeshSource(body->transform());
  ASSERT_TRUE(source.sourceInitialized);
  ExpectSourceVec(source.sourceVertices[0], {1, 0, 0});
  bones[2]->setPosition({5, 2, 0});
  bones[2]->setRotation(Quaternion::Euler(0, 0, 90));
  source.UpdateBones();
  source.UpdateVertices();
  // The bind pose takes (1, 0, 0) to (1, -2, 0), the turn by 90 degrees about z makes it (2, 1,
  // 0), and the bone's position carries it to (7, 3, 0).
  const Vector3 want = (bones[2]->localToWorldMatrix() * bindposes[2]).MultiplyPoint3x4({1, 0, 0});
  ExpectSourceVec(source.sourceVertices[0], want);
  ExpectSourceVec(source.sourceVertices[1], {0, 1, 0});  // bone 0 did not move
  // A second source, created after bone 2 moved, takes the job path and must reach the same vertex
  // as the direct calls.
  SkinnedMeshSource copy = ParticleSimulator::CreateSkinnedMeshSource(body->transform());
  ParticleManager::SkinVerticesInJob(copy, true);
  EXPECT_TRUE(copy.PublishJobVertices());  // the job ran inline: its vertices are there to take
  ExpectSourceVec(copy.sourceVertices[0], want);
  // The renderer's bake gives the same pose in its own space.
  Mesh baked;
  renderer->BakeMesh(baked);
  // The body sits at the origin, so its own space and the world agree and the same vector serves
  // for both.
  ExpectSourceVec(baked.vertices()[0], want);
}

TEST_F(MeshSourcesTest, AMeshWithoutBonesFollowsTheBakeThroughItsRendererAndAMissingMeshIsReported) {
  Mesh mesh;
  mesh.setVertices({{1, 0, 0}});
  GameObject* body = Create("Body");
  body->transform()->setPosition({0, 3, 0});
  body->AddComponent<SkinnedMeshRenderer>()->setSharedMesh(&mesh);
  SkinnedMeshSource source = ParticleSimulator::CreateSkinnedMeshSource(body->transform());
  ExpectSourceVec(source.sourceVertices[0], {1, 3, 0});
  body->transform()->setLocalScale({2, 2, 2});
  source.UpdateBones();
  source.UpdateVertices();
  // Scale acts on the vertex before the position is added: x = 1 × 2 = 2, while y stays 3.
  ExpectSourceVec(source.sourceVertices[0], {2, 3, 0});
  GameObject* bare = Create("Bare");
  // An object without a mesh gives back an uninitialised source and one warning that names the
  // object.
  const MeshSource none = ParticleSimulator::CreateMeshSource(bare->transform());
  EXPECT_FALSE(none.sourceInitialized);
  EXPECT_EQ(log().Count(LogType::Warning, "Bare"), 1);
}

TEST_F(MeshSourcesTest, AMeshSourceSystemIsBornOnTheObjectsVertices) {
  Mesh mesh;
  mesh.setVertices({{1, 0, 0}, {0, 0, 1}});
  GameObject* holder = Create("Holder");
  holder->transform()->setPosition({0, 4, 0});
  holder->AddComponent<MeshFilter>()->setSharedMesh(&mesh);
  ParticleSimulator* s = MakeSystem([holder](ParticleSimulator& p) {
    p.particleCount = 4;
    p.lifetime = 30.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourceMesh;
    p.meshSource.sourceGameObject = holder;
    p.overflowMode = kOverflowWorld;
    p.overflowOffset = Vector3(0, 1, 0);
  });
  EXPECT_TRUE(s->meshSource.sourceInitialized);  // set up when the system woke
  WaitReady(*s);
  RunFrames(2);
  ExpectSourceVec(s->cache->sourcePositions[0], {1, 4, 0});
  ExpectSourceVec(s->cache->sourcePositions[1], {0, 4, 1});
  // Four particles share two vertices, so the second round is shifted by the overflow offset:
  // particle 3 takes vertex 1 at (0, 4, 1) and ends at (0, 5, 1).
  ExpectSourceVec(s->cache->sourcePositions[3], {0, 5, 1});
}

TEST_F(MeshSourcesTest, ASkinnedSourceSystemFollowsItsObjectFrameByFrame) {
  Mesh mesh;
  mesh.setVertices({{1, 0, 0}, {-1, 0, 0}});
  GameObject* body = Create("Body");
  body->transform()->setPosition({0, 3, 0});
  body->AddComponent<SkinnedMeshRenderer>()->setSharedMesh(&mesh);
  ParticleSimulator* s = MakeSystem([body](ParticleSimulator& p) {
    p.particleCount = 2;
    p.lifetime = 30.0f;
    p.emissionPattern = kPatternBurst;
    p.source = kSourceSkinnedMesh;
    p.attachToSource = true;
    p.skinnedMeshSource.sourceGameObject = body;
  });
  WaitReady(*s);
  RunFrames(2);
  ExpectSourceVec(s->cache->sourcePositions[1], {-1, 3, 0});
  body->transform()->setPosition({0, 6, 0});
  RunFrames(2);
  ExpectSourceVec(s->cache->sourcePositions[1], {-1, 6, 0});
  // With a burst and a lifetime of 30 s this particle was not born again in between, so the new
  // height shows that attachToSource carried a living one along.
  ExpectSourceVec(s->cache->positions[0], {1, 6, 0});
}

TEST_F(MeshSourcesTest, SubdivisionSplitsEveryTriangleAndSharesEdgeMidpoints) {
  Mesh one;
  one.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  one.setTriangles({0, 1, 2});
  // Three corners and three edge midpoints make 6 vertices, and one triangle becomes four with 4 ×
  // 3 = 12 indices. New vertices go behind the old ones, so index 3 is the midpoint of the first
  // edge.
  MeshDataUtility::Subdivide(one);
  EXPECT_EQ(one.vertexCount(), 6);
  EXPECT_EQ(one.triangles().size(), 12u);
  EXPECT_EQ(one.vertices()[3], Vector3(1, 0, 0));
  Mesh two;
  two.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  two.setTriangles({0, 1, 2, 2, 1, 3});
  MeshDataUtility::Subdivide(two);
  // The edge from 1 to 2 belongs to both triangles, so there are five different edges and 4 + 5 =
  // 9 vertices; without sharing there would be 10.
  EXPECT_EQ(two.vertexCount(), 9);
  EXPECT_EQ(two.triangles().size(), 24u);
  // Past 65535 vertices no two edges share a key.
  std::vector<Vector3> many(70000, Vector3::zero());
  many[0] = {0, 0, 0};
  many[65536] = {4, 0, 0};
  many[1] = {0, 4, 0};
  many[65537] = {4, 4, 0};
  Mesh big;
  big.setVertices(many);
  // A key that kept 16 bits of each index would take 65536 for 0 and 65537 for 1 and merge
  // different edges. Only the edge between 0 and 1 is shared here, so five midpoints are added to
  // the 70000.
  big.setTriangles({0, 65536, 1, 65537, 1, 0});
  MeshDataUtility::Subdivide(big);
  EXPECT_EQ(big.vertexCount(), 70005);
}

TEST_F(MeshSourcesTest, CopiedSettingsHoldTheirOwnStatesManipulatorsAndEventsButShareSplines) {
  ParticleSimulator* a = MakeSystem([](ParticleSimulator& p) { p.particleCount = 2; }, "A");
  ParticleSimulator* b = MakeSystem([](ParticleSimulator& p) { p.particleCount = 2; }, "B");
  ParticleState st;
  st.stateName = "state";
  st.statePositions = {{1, 1, 1}};
  a->states.push_back(st);
  ParticleManager::CreateManipulator(kManipulatorRepel, kAllLayers, Create("Region")->transform(), 2.0f, 3.0f,
                                     a);
  a->manipulators[0].trackParticles = true;
  // List mode and one entry let the checks on b tell a reset from a copy: b must come back to
  // marks with an empty list.
  a->manipulators[0].trackingMode = kTrackByList;
  a->manipulators[0].trackedParticles.emplace_back(0, 1);
  ParticleEventSettings& e = ParticleManager::AddEvent(*a);
  e.eventType = kEventDeath;
  // Set so that the check on b can show that the event's type is copied while this flag is not.
  e.broadcast = true;
  a->splines.emplace_back(ParticleManager::CreateSpline());
  a->splines.emplace_back(ParticleManager::CreateSpline());
  a->CopySettingsTo(*b);
  ASSERT_EQ(b->states.size(), 1u);
  EXPECT_EQ(b->states[0].stateName, "state");
  EXPECT_TRUE(b->states[0].statePositions.empty());  // built again when used
  ASSERT_EQ(b->manipulators.size(), 1u);
  EXPECT_EQ(b->manipulators[0].type, kManipulatorRepel);
  EXPECT_EQ(b->manipulators[0].trackingMode, kTrackByMark);
  EXPECT_TRUE(b->manipulators[0].trackedParticles.empty());
  // Changing b must leave a's radius at 2, which shows that the two hold separate manipulators.
  b->manipulators[0].radius = 9.0f;
  EXPECT_EQ(a->manipulators[0].radius, 2.0f);
  ASSERT_EQ(b->events.size(), 1u);
  EXPECT_EQ(b->events[0].eventType, kEventDeath);
  EXPECT_FALSE(b->events[0].broadcast);
  ASSERT_EQ(b->splines.size(), 2u);
  // Both systems point at the same spline object, so a change made through one is seen by the
  // other.
  EXPECT_EQ(b->splines[1].get(), a->splines[1].get());
}

}  // namespace
}  // namespace trackway::testing
