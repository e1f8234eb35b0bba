// Creating and adding states, sources, collision planes and event entries, and the queries over them.
#include "particles/particle_sources.h"

#include <algorithm>

#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "particles/particle_state_builder.h"
#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture_2d.h"

namespace trackway {

// ---- sources ----

MeshSource ParticleSources::CreateMeshSource(Transform* transform) {
  MeshSource source(transform);
  // A failed set-up still returns a source, so callers have to test sourceInitialized. A null
  // transform is accepted, and the warning then has an empty object name.
  source.Initialize();
  if (!source.sourceInitialized)
    Debug::LogWarning(std::string(particle_config::kNoMeshFilter) +
                      (transform ? transform->gameObject()->name() : "") + particle_config::kSourceSetUpEnd);
  return source;
}

SkinnedMeshSource ParticleSources::CreateSkinnedMeshSource(Transform* transform, float vertexStep) {
  SkinnedMeshSource source(transform);
  // The step is set before Initialize, so the set-up already runs with the caller's value and not
  // with the default.
  source.vertexStep = vertexStep;
  source.Initialize();
  if (!source.sourceInitialized)
    Debug::LogWarning(std::string(particle_config::kNoSkinnedRenderer) +
                      (transform ? transform->gameObject()->name() : "") + particle_config::kSourceSetUpEnd);
  return source;
}

// Takes the source by non-const reference because it first brings sourceMesh up to date with the
// mesh filter. GetWorldVertices and GetMeshNormals read sourceMesh without that check, so after a
// mesh swap they see the new mesh only once something has refreshed it. Without a mesh the result
// is an empty vector.
std::vector<Vector3> ParticleSources::GetMeshVertices(MeshSource& source) {
  if (source.sourceMeshFilter && source.sourceMeshFilter->sharedMesh() != source.sourceMesh.get())
    source.sourceMesh = source.sourceMeshFilter->sharedMesh();
  const Mesh* mesh = source.sourceMesh.get();
  return mesh ? mesh->vertices() : std::vector<Vector3>{};
}

// Fills the caller's vector and resizes it only when the vertex count differs, so repeated calls
// reuse its storage. Without a transform or mesh it returns early and leaves the old contents of
// result in place.
void ParticleSources::GetWorldVertices(std::vector<Vector3>& result, const MeshSource& source) {
  const Transform* t = source.sourceTransformRef.get();
  const Mesh* mesh = source.sourceMesh.get();
  if (!t || !mesh) return;
  const std::vector<Vector3>& v = mesh->vertices();
  if (result.size() != v.size()) result.assign(v.size(), Vector3::zero());
  // One matrix serves the whole loop, so all points belong to the same pose. For an object at (10,
  // 0, 0) without rotation or scaling, vertex (1, 2, 3) becomes (11, 2, 3).
  const Matrix4x4 m = t->localToWorldMatrix();
  for (size_t i = 0; i < v.size(); ++i) result[i] = m.MultiplyPoint3x4(v[i]);
}

// The normals are a copy in the mesh's own space; the object's rotation is not applied to them.
std::vector<Vector3> ParticleSources::GetMeshNormals(const MeshSource& source) {
  const Mesh* mesh = source.sourceMesh.get();
  return mesh ? mesh->normals() : std::vector<Vector3>{};
}

// Each call does two things in order: it takes over the result of the finished job, then fills and
// queues the next one. The points therefore lag behind the bones: a pose captured by one call
// reaches the source at a later call at the earliest. All mesh and transform data is read here and
// copied into the job before it is queued.
void ParticleSources::SkinVerticesInJob(SkinnedMeshSource& source, bool updateNormals) {
  const Mesh* mesh = source.sourceMesh.get();
  if (!source.sourceInitialized || !mesh) return;
  // The last job's vertices, when it has finished, are the source points from now on.
  source.PublishJobVertices();
  MatrixTransformJob& job = source.MatrixJob();
  if (!job.IsIdle()) return;  // one job at a time: the source keeps its points until it ends
  // Reached only when a new job is about to be queued. These are the mesh's own normals, not
  // skinned ones.
  if (updateNormals) source.sourceNormals = mesh->normals();
  // Copies into the record's own arrays, which keep their storage from job to job.
  if (source.bones.empty()) {
    // The renderer's last bake (UpdateBones), placed by its matrix.
    job.vertices.assign(source.localVertices.begin(), source.localVertices.end());
    // The job record is reused, so weights and matrices left by an earlier job with bones have to
    // be emptied for the bake case.
    job.boneWeights.clear();
    job.boneMatrices.clear();
    job.bakeMatrix = source.bakeMatrix;
    job.Queue();
    return;
  }
  job.vertices.assign(mesh->vertices().begin(), mesh->vertices().end());
  job.boneWeights.assign(mesh->boneWeights().begin(), mesh->boneWeights().end());
  const std::vector<Matrix4x4>& bindposes = mesh->bindposes();
  job.boneMatrices.resize(source.bones.size());
  // Each matrix sits at its bone's own index, because the vertex weights refer to bones by index;
  // a missing bone must not shift the ones after it. The product applies the bind pose first, from
  // mesh space to bone space, and then the bone's current placement in the world. A bone beyond
  // the end of the bind poses gets the identity in its place.
  for (size_t b = 0; b < source.bones.size(); ++b)
    if (const Transform* t = source.bones[b].get())
      job.boneMatrices[b] =
          t->localToWorldMatrix() * (b < bindposes.size() ? bindposes[b] : Matrix4x4::identity());
  // Queued last, since all inputs have to be complete before the job can start reading them.
  job.Queue();
}

// Replaces any paint source the system already has, so points painted earlier no longer belong to
// the system. The returned reference is good for as long as the system, or another owner, keeps
// this source.
PaintSource& ParticleSources::CreatePaintSource(ParticleSimulator& s) {
  s.paintSource = std::make_shared<PaintSource>();
  s.paintSource->Initialize();
  return *s.paintSource;
}

// As with the paint source, an existing projection source is replaced, not reused.
ProjectionSource& ParticleSources::CreateProjectionSource(ParticleSimulator& s) {
  s.projectionSource = std::make_shared<ProjectionSource>();
  s.projectionSource->Initialize();
  return *s.projectionSource;
}

// ---- states ----

void ParticleStateBuilder::AddState(ParticleSimulator& s, ParticleState state) {
  s.states.push_back(std::move(state));
  // Initialize runs on the element in the list, after the move, because the parameter has given up
  // its contents by then.
  s.states.back().Initialize();
}

// Builds the state in place at the end of the list. The returned reference points into a vector,
// so adding or removing a state can invalidate it; use it before the next such call.
ParticleState& ParticleStateBuilder::AddStateFromImage(ParticleSimulator& s, Texture2D* image,
                                                       const std::string& name, Transform* transform,
                                                       float scale, Vector3 offset) {
  s.states.emplace_back();
  s.states.back().FromImage(image, name, transform, scale, offset);
  return s.states.back();
}

ParticleState& ParticleStateBuilder::AddStateFromImageWithDepth(ParticleSimulator& s, Texture2D* image,
                                                                Texture2D* depthMap, const std::string& name,
                                                                Transform* transform, float depth,
                                                                float scale, Vector3 offset) {
  // The reference stays valid through the two assignments because no other state is added in
  // between.
  ParticleState& state = AddStateFromImage(s, image, name, transform, scale, offset);
  state.stateDepthMap = depthMap;
  state.stateDepth = depth;
  return state;
}

ParticleState& ParticleStateBuilder::AddStateFromMesh(ParticleSimulator& s, Mesh* mesh,
                                                      const std::string& name, Transform* transform,
                                                      float scale, Vector3 offset) {
  s.states.emplace_back();
  s.states.back().FromMesh(mesh, name, transform, scale, offset);
  return s.states.back();
}

// The textured counterpart of AddStateFromMesh; Build picks between the two for each mesh. The
// reference it returns has the same short life as those of the other forms.
ParticleState& ParticleStateBuilder::AddStateFromMeshAndTexture(ParticleSimulator& s, Mesh* mesh,
                                                                Texture2D* texture, const std::string& name,
                                                                Transform* transform, float scale,
                                                                Vector3 offset) {
  s.states.emplace_back();
  s.states.back().FromMeshAndTexture(mesh, texture, name, transform, scale, offset);
  return s.states.back();
}

namespace {

// A new system on the state source whose slots are the largest of counts, initialised and registered.
ParticleSimulator* NewStateSystem(const std::string& name, Material* material, Vector3 position,
                                  Quaternion rotation, const std::vector<int>& counts) {
  // Without a system object there is nothing to set up, and the null goes back through the
  // creating methods to their caller.
  ParticleSimulator* s = ParticleManager::NewSystemObject(name, material, position, rotation);
  if (!s) return nullptr;
  // The largest count gives every state enough slots: counts of 64, 256 and 100 give 256
  // particles. An empty list gives 0 and skips the lookup, which would have no element to point
  // at. Count and source are both set before InitNewSystem runs.
  s->particleCount =
      counts.empty() ? 0 : counts[static_cast<size_t>(ParticleManager::IndexOfLargest(counts))];
  s->source = kSourceState;
  ParticleSimulator::InitNewSystem(*s);
  return s;
}

}  // namespace

ParticleSimulator* ParticleStateBuilder::CreateSystemFromImages(const std::vector<Texture2D*>& images,
                                                                const std::string& name, Material* material,
                                                                Vector3 position, Quaternion rotation,
                                                                float scale, Vector3 offset) {
  std::vector<int> counts;
  // One particle for each pixel, so a 16 by 16 image needs 256. A null image counts as 0 here but
  // is still passed on below, which keeps the state order equal to the image order.
  for (const Texture2D* image : images) counts.push_back(image ? image->width() * image->height() : 0);
  ParticleSimulator* s = NewStateSystem(name, material, position, rotation, counts);
  if (!s) return nullptr;
  for (Texture2D* image : images)
    AddStateFromImage(*s, image, particle_config::kImageStateName, nullptr, scale, offset);
  return s;
}

// The mesh list decides how many states there are; textures and offsets are matched to it by index
// and may be shorter. With three meshes, one texture and no offsets, state 0 is textured, states 1
// and 2 are plain, and all three have a zero offset. Extra textures or offsets are ignored.
ParticleSimulator* ParticleStateBuilder::Build(const std::vector<Mesh*>& meshes,
                                               const std::vector<Texture2D*>& textures,
                                               const std::string& name, const std::vector<Vector3>& offsets,
                                               Material* material, Vector3 position, Quaternion rotation,
                                               float scale) {
  std::vector<int> counts;
  // One particle for each vertex; a null mesh adds 0 to the list so that it cannot raise the
  // maximum.
  for (const Mesh* mesh : meshes) counts.push_back(mesh ? mesh->vertexCount() : 0);
  ParticleSimulator* s = NewStateSystem(name, material, position, rotation, counts);
  if (!s) return nullptr;
  // Starts from an empty list so that state j belongs to mesh j, whatever the set-up of the new
  // system put there.
  s->states.clear();
  for (size_t j = 0; j < meshes.size(); ++j) {
    const std::string stateName = particle_config::kMeshStatePrefix + std::to_string(j);
    const Vector3 offset = j < offsets.size() ? offsets[j] : Vector3::zero();
    Texture2D* texture = j < textures.size() ? textures[j] : nullptr;
    if (texture)
      AddStateFromMeshAndTexture(*s, meshes[j], texture, stateName, nullptr, scale, offset);
    else
      AddStateFromMesh(*s, meshes[j], stateName, nullptr, scale, offset);
  }
  // Called once, after the last state is in the list, so the changes are applied with the full set
  // of states present.
  s->ApplySettingChanges();
  return s;
}

// ---- the manager's forms ----

void ParticleManager::AddState(ParticleSimulator& s, ParticleState state) {
  ParticleStateBuilder::AddState(s, std::move(state));
}

// The manager's forms take the transform last, while the builder takes it before the scale, so the
// arguments are reordered on the way.
ParticleState& ParticleManager::AddStateFromImage(ParticleSimulator& s, Texture2D* image,
                                                  const std::string& name, float scale, Vector3 offset,
                                                  Transform* transform) {
  return ParticleStateBuilder::AddStateFromImage(s, image, name, transform, scale, offset);
}

ParticleState& ParticleManager::AddStateFromImageWithDepth(ParticleSimulator& s, Texture2D* image,
                                                           Texture2D* depthMap, const std::string& name,
                                                           float depth, float scale, Vector3 offset,
                                                           Transform* transform) {
  // Depth and scale are neighbouring floats in both signatures; swapping them would still compile.
  return ParticleStateBuilder::AddStateFromImageWithDepth(s, image, depthMap, name, transform, depth, scale,
                                                          offset);
}

ParticleState& ParticleManager::AddStateFromMesh(ParticleSimulator& s, Mesh* mesh, const std::string& name,
                                                 float scale, Vector3 offset, Transform* transform) {
  return ParticleStateBuilder::AddStateFromMesh(s, mesh, name, transform, scale, offset);
}

ParticleState& ParticleManager::AddStateFromMeshAndTexture(ParticleSimulator& s, Mesh* mesh,
                                                           Texture2D* texture, const std::string& name,
                                                           float scale, Vector3 offset,
                                                           Transform* transform) {
  return ParticleStateBuilder::AddStateFromMeshAndTexture(s, mesh, texture, name, transform, scale, offset);
}

// A single image is passed as a list of one, so it goes through the same sizing and set-up as
// several.
ParticleSimulator* ParticleManager::CreateSystemFromImage(Texture2D* image, const std::string& name,
                                                          Material* material, Vector3 position,
                                                          Quaternion rotation, float scale, Vector3 offset) {
  return ParticleStateBuilder::CreateSystemFromImages({image}, name, material, position, rotation, scale,
                                                      offset);
}

// The short form places the system at the origin, unrotated, at scale 1 and with a null material.
// SystemCounter is only read here to number the name, not advanced.
ParticleSimulator* ParticleManager::CreateSystemFromImages(const std::vector<Texture2D*>& images) {
  return CreateSystemFromImages(images, particle_config::kSystemNamePrefix + std::to_string(SystemCounter),
                                nullptr, Vector3::zero(), Quaternion::identity(), 1.0f, Vector3::zero());
}

ParticleSimulator* ParticleManager::CreateSystemFromImages(const std::vector<Texture2D*>& images,
                                                           const std::string& name, Material* material,
                                                           Vector3 position, Quaternion rotation, float scale,
                                                           Vector3 offset) {
  return ParticleStateBuilder::CreateSystemFromImages(images, name, material, position, rotation, scale,
                                                      offset);
}

// Lists of one element again. A null texture is allowed: Build then adds the state from the mesh
// alone.
ParticleSimulator* ParticleManager::CreateSystemFromMesh(Mesh* mesh, Texture2D* texture,
                                                         const std::string& name, Material* material,
                                                         Vector3 position, Quaternion rotation, float scale,
                                                         Vector3 offset) {
  return ParticleStateBuilder::Build({mesh}, {texture}, name, {offset}, material, position, rotation, scale);
}

ParticleSimulator* ParticleManager::CreateSystemFromMeshes(const std::vector<Mesh*>& meshes,
                                                           const std::vector<Texture2D*>& textures) {
  // The empty braces are the offsets, so each mesh gets a zero offset.
  return CreateSystemFromMeshes(meshes, textures,
                                particle_config::kSystemNamePrefix + std::to_string(SystemCounter), {},
                                nullptr, Vector3::zero(), Quaternion::identity(), 1.0f);
}

ParticleSimulator* ParticleManager::CreateSystemFromMeshes(const std::vector<Mesh*>& meshes,
                                                           const std::vector<Texture2D*>& textures,
                                                           const std::string& name,
                                                           const std::vector<Vector3>& offsets,
                                                           Material* material, Vector3 position,
                                                           Quaternion rotation, float scale) {
  return ParticleStateBuilder::Build(meshes, textures, name, offsets, material, position, rotation, scale);
}

MeshSource ParticleManager::CreateMeshSource(GameObject* object) {
  // A null object becomes a null transform, which ends in a logged warning and a source that is
  // not set up.
  return ParticleSources::CreateMeshSource(object ? object->transform() : nullptr);
}

SkinnedMeshSource ParticleManager::CreateSkinnedMeshSource(GameObject* object) {
  // No vertex step is passed, so the default of 1 applies.
  return ParticleSources::CreateSkinnedMeshSource(object ? object->transform() : nullptr);
}

void ParticleManager::SkinVerticesInJob(SkinnedMeshSource& source, bool updateNormals) {
  ParticleSources::SkinVerticesInJob(source, updateNormals);
}

std::vector<Vector3> ParticleManager::GetMeshVertices(MeshSource& source) {
  return ParticleSources::GetMeshVertices(source);
}

std::vector<Vector3> ParticleManager::GetMeshNormals(const MeshSource& source) {
  return ParticleSources::GetMeshNormals(source);
}

PaintSource& ParticleManager::CreatePaintSource(ParticleSimulator& s) {
  return ParticleSources::CreatePaintSource(s);
}

ProjectionSource& ParticleManager::CreateProjectionSource(ParticleSimulator& s) {
  return ParticleSources::CreateProjectionSource(s);
}

int ParticleManager::Paint(ParticleSimulator& s, Transform* parent, Color32 colour, Vector3 position,
                           Vector3 normal) {
  // The first stroke creates the paint source on demand, so callers need not set one up. Later
  // strokes reuse it, which keeps the points already painted.
  if (!s.paintSource) ParticleSimulator::CreatePaintSource(s);
  return s.paintSource->Paint(parent, colour, position, normal);
}

int ParticleManager::Paint(PaintSource& source, Transform* parent, Color32 colour, Vector3 position,
                           Vector3 normal) {
  // Works on a source directly, without a system, so nothing is created here.
  return source.Paint(parent, colour, position, normal);
}

bool ParticleManager::RemovePaintWithin(ParticleSimulator& s, Vector3 position, float radius) {
  // Unlike Paint, removal does not create a paint source: without one there is nothing to remove
  // and the answer is false.
  return s.paintSource && s.paintSource->RemoveWithin(position, radius);
}

bool ParticleManager::RemovePaintWithin(PaintSource& source, Vector3 position, float radius) {
  return source.RemoveWithin(position, radius);
}

bool ParticleManager::RemovePaintAt(ParticleSimulator& s, int index) {
  return s.paintSource && s.paintSource->RemoveAt(index);
}

void ParticleManager::ClearPaint(PaintSource& source) { source.Clear(); }

int ParticleManager::GetPaintCount(ParticleSimulator& s) {
  // A system without a paint source counts as having no points.
  return s.paintSource ? s.paintSource->paintPointCount : 0;
}

// The plane is stored by value and only its transform is set, the other fields keeping their
// defaults. The returned reference can become invalid when another plane is added or removed.
CollisionPlane& ParticleManager::AddCollisionPlane(ParticleSimulator& s, Transform* transform) {
  CollisionPlane p;
  p.transform = transform;
  s.collisionPlanes.push_back(p);
  return s.collisionPlanes.back();
}

ParticleEventSettings ParticleManager::CreateEventSettings() { return ParticleEventSettings(); }

ParticleEventSettings& ParticleManager::AddEvent(ParticleSimulator& s) { return s.AddEventEntry(); }

void ParticleManager::RemoveEvent(int index, ParticleSimulator& s) { s.RemoveEventEntry(index); }

std::optional<std::vector<ParticleData>> ParticleManager::GetParticlesInManipulator(int index,
                                                                                    ParticleSimulator& s) {
  // An index out of range gives nullopt, which callers can tell apart from an empty vector: that
  // one means the manipulator exists but nothing was collected for it.
  if (index < 0 || index >= static_cast<int>(s.manipulators.size())) return std::nullopt;
  std::vector<ParticleData> out;
  s.CollectParticlesInside(s.manipulators[static_cast<size_t>(index)], out);
  return out;
}

std::optional<std::vector<ParticleData>> ParticleManager::GetParticlesInGlobalManipulator(int index) {
  ParticleManager* m = Instance.get();
  // Without a manager there are no global manipulators, so this case gives nullopt too.
  if (!m || index < 0 || index >= static_cast<int>(m->globalManipulators.size())) return std::nullopt;
  std::vector<ParticleData> out;
  // All systems write into the same vector, in the order of the manager's list, and entries whose
  // system is gone are skipped.
  for (const Ref<ParticleSimulator>& r : m->systems)
    if (ParticleSimulator* s = r.get())
      s->CollectParticlesInside(m->globalManipulators[static_cast<size_t>(index)], out);
  return out;
}

int ParticleManager::CountTransparentPixels(const Texture2D* texture) {
  if (!texture) return 0;
  const std::vector<Color32> pixels = texture->GetPixels32();
  // Only an alpha of exactly 0 counts; a pixel with alpha 1 is already not transparent here.
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](Color32 c) { return c.a == 0; }));
}

std::vector<Color32> ParticleManager::GetPixels(const Texture2D* texture) {
  if (!texture) return {};
  const ParticleManager* m = Instance.get();
  // Bilinear reading needs a manager that asks for it; without a manager the stored pixels are
  // returned as they are.
  if (!m || m->pixelReadMode != kPixelReadBilinear) return texture->GetPixels32();
  const int w = texture->width(), h = texture->height();
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Rows are the outer loop, so pixel (x, y) lands at index y * w + x: with w = 4, pixel (1, 2) is
  // entry 9. Coordinates are divided by the full size, so for that width u takes the values 0,
  // 0.25, 0.5 and 0.75 and does not reach 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.emplace_back(texture->GetPixelBilinear(static_cast<float>(x) / static_cast<float>(w),
                                                 static_cast<float>(y) / static_cast<float>(h)));
  return out;
}

// ---- the static events ----

void ParticleManager::RefreshListenerFlags() {
  // The flags are cached answers to whether an event has listeners. This has to run after
  // listeners are added or removed, or the raising methods go on using the old answer. Relaxed
  // order is enough for a flag that publishes no other data.
  HasBornListeners.store(!ParticleBorn.empty(), std::memory_order_relaxed);
  HasDiedListeners.store(!ParticleDied.empty(), std::memory_order_relaxed);
  HasCollidedListeners.store(!ParticleCollided.empty(), std::memory_order_relaxed);
  HasTimeListeners.store(!ParticleTimeElapsed.empty(), std::memory_order_relaxed);
}

// Tests the cached flag, not the event itself, so a particle without listeners costs one atomic
// read. The three methods below follow the same pattern with their own flag.
void ParticleManager::RaiseParticleBorn(ParticleData& d) {
  if (HasBornListeners.load(std::memory_order_relaxed)) ParticleBorn.Invoke(d);
}
void ParticleManager::RaiseParticleDied(ParticleData& d) {
  if (HasDiedListeners.load(std::memory_order_relaxed)) ParticleDied.Invoke(d);
}
void ParticleManager::RaiseParticleCollided(ParticleData& d) {
  if (HasCollidedListeners.load(std::memory_order_relaxed)) ParticleCollided.Invoke(d);
}
void ParticleManager::RaiseParticleTimeElapsed(ParticleData& d) {
  if (HasTimeListeners.load(std::memory_order_relaxed)) ParticleTimeElapsed.Invoke(d);
}

// Turns an event type into the matching raise call; a type outside these four is ignored.
void ParticleManager::RaiseStaticEvent(int type, ParticleData& d) {
  switch (type) {
    case kEventBirth: RaiseParticleBorn(d); break;
    case kEventDeath: RaiseParticleDied(d); break;
    case kEventCollision: RaiseParticleCollided(d); break;
    case kEventTime: RaiseParticleTimeElapsed(d); break;
    default: break;
  }
}

}  // namespace trackway
