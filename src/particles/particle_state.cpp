/*
 * Turns an image or a mesh into parallel arrays of colours, positions and normals, then answers
 * reads of them in local or world space. Initialize picks the builder from the inputs that are
 * set, and each builder stores its arguments back as inputs and refreshes the counts and the
 * initialized flag. Stored positions are raw: offset and scale are applied on reading, so changing
 * either needs no rebuild. World reads go through a matrix that UpdateMatrix must have filled
 * first, or straight through the live transform.
 */
#include "particles/particle_color.h"
#include "particles/particle_state.h"

#include <stdexcept>

#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/source_points.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

namespace trackway {

namespace {

// The bounds are computed as int, so they may pass 0 or 255 without wrapping: key 10 with spread
// 20 accepts 0 to 30.
bool WithinSpread(std::uint8_t value, std::uint8_t key, int spread) {
  return value >= key - spread && value <= key + spread;
}

}  // namespace

bool ImagePixelTakesPart(Color32 p, bool applyChromaKey, Color32 key, float spread) {
  const ParticleManager* m = ParticleManager::Instance.get();
  // With no manager instance, fully transparent pixels are dropped; an alpha of 1 is already
  // enough to keep a pixel here.
  if (!(m && m->includeTransparentPixels) && p.a == 0) return false;
  if (!applyChromaKey) return true;
  // The spread is a fraction of the byte range: 0.2 allows 51 steps either side of the key. Alpha
  // takes no part in the key test.
  const int a = Mathf::SaturateToInt(static_cast<double>(spread) * 255.0);
  // A pixel is the key colour only when every channel lies within the spread of the key's.
  return !(WithinSpread(p.r, key.r, a) && WithinSpread(p.g, key.g, a) && WithinSpread(p.b, key.b, a));
}

void ParticleState::Initialize() {
  initializing = true;
  if (!stateMesh && stateImage) {
    FromImage(stateImage, stateName, stateTransform, stateScale, stateOffset);
    // Depth is applied only to a state built from an image alone; the mesh branches ignore the
    // depth map.
    if (stateDepthMap) ApplyDepthMap();
  } else if (stateMesh && stateImage) {
    FromMeshAndTexture(stateMesh, stateImage, stateName, stateTransform, stateScale, stateOffset);
  } else if (stateMesh) {
    FromMesh(stateMesh, stateName, stateTransform, stateScale, stateOffset);
  } else {
    Debug::LogWarning(std::string(particle_config::kEmptyState) + stateName +
                      particle_config::kEmptyStateEnd);
  }
  // Taken from the array itself, so when no input is set, points from an earlier build remain and
  // still count as initialized.
  initialized = !statePositions.empty();
  initializing = false;
}

void ParticleState::FromImage(Texture2D* image, const std::string& name, Transform* transform, float scale,
                              Vector3 offset) {
  const std::vector<Color32> pixels = ParticleManager::GetPixels(image);
  const int width = image ? image->width() : 0;
  stateColors.clear();
  statePositions.clear();
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A skipped pixel leaves no gap in the arrays, so a point's index can differ from its pixel's.
    // The position still keeps the pixel's place: at width 4, pixel 6 becomes (2, 1, 0) whatever
    // was skipped before it.
    if (!ImagePixelTakesPart(pixels[i], applyChromaKey, chromaKey, chromaKeySpread)) continue;
    // The pixel's column and row from its index, rows counted from the bottom.
    const int column = static_cast<int>(i % static_cast<size_t>(width));
    const int row = static_cast<int>(i / static_cast<size_t>(width));
    stateColors.push_back(pixels[i]);
    statePositions.emplace_back(static_cast<float>(column), static_cast<float>(row), 0.0f);
  }
  stateNormals.assign(statePositions.size(), Vector3::forward());
  colorCount = static_cast<int>(stateColors.size());
  positionCount = static_cast<int>(statePositions.size());
  stateTransform = transform;
  stateImage = image;
  stateName = name;
  stateScale = scale;
  stateOffset = offset;
  initialized = positionCount > 0;
}

void ParticleState::FromMeshAndTexture(Mesh* mesh, Texture2D* texture, const std::string& name,
                                       Transform* transform, float scale, Vector3 offset) {
  if (!mesh) return;
  const std::vector<Vector2>& uv = mesh->uv();
  // Every vertex needs its texture coordinate: checked before anything is replaced.
  if (uv.size() < mesh->vertices().size())
    throw std::out_of_range("the mesh has fewer texture coordinates than vertices");
  stateColors.clear();
  stateColors.reserve(uv.size());
  // One colour is made per texture coordinate, so colorCount may exceed positionCount.
  for (const Vector2& t : uv)
    stateColors.push_back(texture ? ParticleColor32(texture->GetPixelBilinear(t.x, t.y)) : Color32{});
  stateImage = texture;
  // Comes after the colours are filled, because TakeMesh derives colorCount from them.
  TakeMesh(mesh, name, transform, scale, offset);
}

void ParticleState::FromMesh(Mesh* mesh, const std::string& name, Transform* transform, float scale,
                             Vector3 offset) {
  if (!mesh) return;
  // Only the number of texture coordinates matters here; a mesh without any gets no colours, and
  // GetColor then gives a default Color32.
  stateColors.assign(mesh->uv().size(), Color32{});
  TakeMesh(mesh, name, transform, scale, offset);
}

void ParticleState::TakeMesh(Mesh* mesh, const std::string& name, Transform* transform, float scale,
                             Vector3 offset) {
  statePositions = mesh->vertices();
  stateNormals = mesh->normals();
  // Covers a mesh with no normals as well as one whose normals don't match its vertices, so every
  // point has one.
  if (stateNormals.size() != statePositions.size())
    stateNormals.assign(statePositions.size(), Vector3::forward());
  stateMesh = mesh;
  stateTransform = transform;
  colorCount = static_cast<int>(stateColors.size());
  positionCount = static_cast<int>(statePositions.size());
  stateScale = scale;
  stateOffset = offset;
  stateName = name;
  initialized = positionCount > 0;
}

void ParticleState::ApplyDepthMap() {
  if (positionCount <= 0) return;
  const std::vector<Color32> pixels = ParticleManager::GetPixels(stateDepthMap);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Color32 p = pixels[i];
    const int brightness = (p.r + p.g + p.b) / 3;
    // A white pixel at depth 2 adds 255 * 2 / -255 = -2 to z, and a black one adds nothing. The
    // shift accumulates: a second call without a rebuild moves the points again.
    statePositions[i % static_cast<size_t>(positionCount)].z +=
        static_cast<float>(brightness) * stateDepth / -255.0f;
  }
}

// Takes a snapshot, so it must be called again after the transform changes. Without a transform
// the old matrix stays, which is zero at the start. In local mode only the scale is kept.
void ParticleState::UpdateMatrix(bool local) {
  const Transform* t = stateTransform.get();
  if (!t) return;
  stateMatrix = local ? Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), t->localScale())
                      : Matrix4x4::TRS(t->position(), t->rotation(), t->localScale());
}

Color32 ParticleState::GetColor(int i) const {
  return colorCount > 0 ? WrapAt(stateColors, i, Color32{}) : Color32{};
}

Vector3 ParticleState::GetLocalPosition(int i) const {
  if (positionCount <= 0 || statePositions.empty()) return Vector3::zero();
  // The offset is added before scaling and so is scaled too: coordinate 1 with offset 2 and scale
  // 3 gives 9.
  return (WrapAt(statePositions, i, Vector3::zero()) + stateOffset) * stateScale;
}

Vector3 ParticleState::GetPosition(int i) const {
  if (statePositions.empty()) return Vector3::zero();
  return stateMatrix.MultiplyPoint3x4(GetLocalPosition(i));
}

Vector3 ParticleState::GetLocalNormal(int i) const { return WrapAt(stateNormals, i, Vector3::zero()); }

Vector3 ParticleState::GetNormal(int i) const {
  if (stateNormals.empty()) return Vector3::zero();
  return stateMatrix.MultiplyVector(GetLocalNormal(i));
}

// Reads the transform as it is now, so it doesn't depend on UpdateMatrix; without a transform the
// local position is returned.
Vector3 ParticleState::GetPositionThroughTransform(int i) const {
  const Transform* t = stateTransform.get();
  return t ? t->TransformPoint(GetLocalPosition(i)) : GetLocalPosition(i);
}

namespace {

template <class T>
void WriteAt(std::vector<T>& v, int i, T value) {
  // Writes don't wrap as reads do. The sign is tested before the cast, which would turn a negative
  // index into a huge one.
  if (i < 0 || i >= static_cast<int>(v.size())) throw std::out_of_range("state point out of range");
  v[static_cast<size_t>(i)] = value;
}

}  // namespace

void ParticleState::SetColor(int i, Color32 c) { WriteAt(stateColors, i, c); }
// Stores a raw position; passing in a result of GetLocalPosition would apply offset and scale
// twice.
void ParticleState::SetPosition(int i, Vector3 p) { WriteAt(statePositions, i, p); }
void ParticleState::SetNormal(int i, Vector3 n) { WriteAt(stateNormals, i, n); }

ParticleState ParticleState::Clone() const {
  ParticleState c;
  c.stateName = stateName;
  c.stateScale = stateScale;
  c.stateImage = stateImage;
  c.stateDepthMap = stateDepthMap;
  c.stateDepth = stateDepth;
  c.stateMesh = stateMesh;
  c.stateOffset = stateOffset;
  c.colorCount = colorCount;
  // The count is copied although the copy's array is empty, which is why GetLocalPosition tests
  // the array as well.
  c.positionCount = positionCount;
  c.stateTransform = stateTransform;
  c.applyChromaKey = applyChromaKey;
  c.chromaKey = chromaKey;
  c.chromaKeySpread = chromaKeySpread;
  return c;
}

// Lists inputs only, not points, counts or the matrix, so a state filled from fields needs
// Initialize to get its points.
void ParticleState::Reflect(Fields& f) {
  f("stateImage", stateImage);
  f("stateDepthMap", stateDepthMap);
  f("stateDepth", stateDepth);
  f("stateMesh", stateMesh);
  f("stateName", stateName);
  f("stateScale", stateScale);
  f("stateOffset", stateOffset);
  f("stateTransform", stateTransform);
  f("applyChromaKey", applyChromaKey);
  Color key = static_cast<Color>(chromaKey);
  f("chromaKey", key);
  // The key is passed as a Color local, so it's written back for a value changed by the call to
  // take effect.
  chromaKey = ParticleColor32(key);
  f("chromaKeySpread", chromaKeySpread);
}

}  // namespace trackway
