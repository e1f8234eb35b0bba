#pragma once
// A level-dressing brush: scatters copies of randomly chosen prefabs around a ray-cast hit. Each copy lands
// on the surface a short ray finds under the brush cursor, stands on the surface normal, gets a random size
// and turn, is lifted slightly off the surface and is grouped under a container inside the object hit. A
// slope filter can reject spots by the surface's angle to an up direction.
//
// Distances are world units, angles degrees, the percentage settings 0..100. The clamped settings are set
// through their setters.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/physics/raycast_hit.h"

namespace trackway {

class Fields;

class ClickObjectPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(ClickObjectPlacer, MonoBehaviour)

 public:
  static constexpr int kMinCount = 1;
  static constexpr int kMaxCount = 100;
  static constexpr float kMinInterval = 0.1f;
  static constexpr float kMaxInterval = 1.0f;
  static constexpr float kMinBrushSize = 0.1f;
  static constexpr float kMaxSlope = 180.0f;
  static constexpr float kMinScale = 0.01f;
  static constexpr float kMinScaleOffset = -0.9f;
  static constexpr float kDefaultBrushScale = 75.0f;
  // The cursor floats this far off the hit surface; the ray under it reaches this far.
  static constexpr float kCursorLift = 0.5f;
  static constexpr float kBrushRay = 2.5f;
  // ScaleRange: minimum and maximum of the horizontal scale, then of the vertical scale.
  enum ScaleIndex : int { kHorizontalMin = 0, kHorizontalMax, kVerticalMin, kVerticalMax };

  Ref<Transform> Origin;
  std::vector<Ref<GameObject>> Prefabs;
  Ref<GameObject> Cursor;
  Ref<Transform> CursorTransform;
  RaycastHit Hit;
  Ref<GameObject> Instance;
  Ref<Transform> InstanceTransform;
  Ref<GameObject> Group;
  Ref<Transform> GroupTransform;
  float Lift = 0.0f;
  float BrushScale = kDefaultBrushScale;
  float BrushRadius = 0.0f;
  bool KeepOwnUp = false;
  bool UseSlopeLimit = false;
  bool InvertSlope = false;
  bool UseCustomUp = false;
  Vector3 CustomUp;
  float RandomRotation = 0.0f;
  Vector3 ScaleOffset;

  void Reflect(Fields& f) override;
  void Start() override;

  uint16_t count() const { return count_; }
  void SetCount(int count);
  float interval() const { return interval_; }
  void SetInterval(float seconds);
  float brushSize() const { return brushSize_; }
  void SetBrushSize(float percent);
  float surfaceAlign() const { return surfaceAlign_; }
  void SetSurfaceAlign(float percent);
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees);
  const std::array<float, 4>& scaleRange() const { return scaleRange_; }
  void SetScaleRange(const std::array<float, 4>& range);

  // Brush placement: up to count() copies scattered around the hit.
  void PlaceAtHit(const RaycastHit& hit);
  // One copy exactly at the hit, when the slope filter accepts its normal.
  void PlaceOne(const RaycastHit& hit);
  // The object's local scale grows by ScaleOffset, each component of it at least kMinScaleOffset.
  void AddScaleOffset(GameObject* object) const;
  // Whether the slope filter accepts a spot with this surface normal.
  bool AcceptsSlope(const Vector3& normal) const;

 private:
  // The container of placed copies inside the hit object: its child of the container name, made when
  // missing.
  void FindGroup(const RaycastHit& hit);
  // A copy of a random prefab at the point, standing on the normal (none for an empty slot).
  void PlaceCopy(const Vector3& point, const Vector3& normal);

  uint16_t count_ = kMinCount;
  float interval_ = 0.15f;
  float brushSize_ = 1.0f;
  float surfaceAlign_ = 100.0f;
  float slopeLimit_ = 30.0f;
  std::array<float, 4> scaleRange_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace trackway
