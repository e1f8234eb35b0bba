#pragma once
// Builds a flat ribbon mesh along a spline between two fractions: a pair of vertices across the spline at
// every sample, Width apart, in the builder's own space. Before each build the refresh event asks its
// subscribers for a scale per sample (their scales multiply), so that a part of the ribbon can swell.
#include <functional>
#include <memory>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Fields;
class Mesh;
class TrackSpline;

class SplineMeshBuilder : public MonoBehaviour {
  TRACKWAY_COMPONENT(SplineMeshBuilder, MonoBehaviour)

 public:
  static constexpr int kMaxSamples = 4096;

  // ---- scene data ----
  Ref<TrackSpline> Spline;
  float FromFraction = 0.0f;
  float ToFraction = 1.0f;
  int Samples = 32;  // intervals between FromFraction and ToFraction (clamped to 1..kMaxSamples)
  float Width = 1.0f;

  // A scale subscriber: (the sample's fraction, the scale so far to multiply in place).
  using ScaleHandler = std::function<void(float, Vector3&)>;

  SplineMeshBuilder();
  ~SplineMeshBuilder() override;
  void Reflect(Fields& f) override;

  // Rebuilds the mesh when the spline has sampled itself; also puts it into the object's MeshFilter.
  void Refresh();
  // Called on every refresh for every sample; the subscription ends with the returned token.
  [[nodiscard]] EventSubscription SubscribeScale(ScaleHandler handler) {
    return OnSampleScale.Subscribe(std::move(handler));
  }
  Event<float, Vector3&> OnSampleScale;

  Mesh* mesh() const { return mesh_.get(); }
  // The scale of each sample at the last refresh.
  const std::vector<Vector3>& sampleScales() const { return scales_; }
  int refreshCount() const { return refreshes_; }

  void Start() override;

 private:
  std::unique_ptr<Mesh> mesh_;
  std::vector<Vector3> scales_;
  int refreshes_ = 0;
};

}  // namespace trackway
