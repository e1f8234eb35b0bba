/*
 * Turns a stretch of a spline into a two-sided strip of vertices and hands the mesh to the
 * object's MeshFilter. Refresh walks the samples once, letting subscribers scale the width before
 * the vertex pair is placed. When the spline is not ready it returns early and the previous mesh,
 * scales and count stay.
 */
#include "platform/spline/spline_mesh_builder.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/spline/track_spline.h"

namespace trackway {

SplineMeshBuilder::SplineMeshBuilder() : mesh_(std::make_unique<Mesh>()) {}
// Defined here because destroying the unique_ptr needs the complete Mesh type, which the header
// only declares.
SplineMeshBuilder::~SplineMeshBuilder() = default;

void SplineMeshBuilder::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Spline", Spline);
  f("FromFraction", FromFraction);
  f("ToFraction", ToFraction);
  f("Samples", Samples);
  f("Width", Width);
}

void SplineMeshBuilder::Start() { Refresh(); }

void SplineMeshBuilder::Refresh() {
  TrackSpline* spline = Spline.get();
  if (!spline || !spline->isInitialized()) return;
  const int n = std::clamp(Samples, 1, kMaxSamples);
  const Transform* own = transform();
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  vertices.reserve(static_cast<size_t>(n + 1) * 2);
  triangles.reserve(static_cast<size_t>(n) * 6);
  // Starts from one again at each build, since handlers multiply in place and would otherwise
  // compound the last result.
  scales_.assign(static_cast<size_t>(n + 1), Vector3::one());
  for (int i = 0; i <= n; ++i) {
    const float f =
        FromFraction + (ToFraction - FromFraction) * static_cast<float>(i) / static_cast<float>(n);
    Vector3& scale = scales_[static_cast<size_t>(i)];
    OnSampleScale.Invoke(f, scale);
    const Vector3 centre = spline->PositionAt(f);
    // Half the width goes to either side; of the scale, x alone affects the ribbon.
    const Vector3 side = spline->OrientationAt(f) * Vector3::right() * (0.5f * Width * scale.x);
    vertices.push_back(own->InverseTransformPoint(centre - side));
    vertices.push_back(own->InverseTransformPoint(centre + side));
    if (i > 0) {
      const int a = 2 * (i - 1);
      // Joins the previous pair to this one: at i = 1, a is 0 and the triangles are 0, 2, 1 and 1,
      // 2, 3.
      triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
  }
  mesh_->Clear();
  mesh_->setVertices(std::move(vertices));
  mesh_->setTriangles(std::move(triangles));
  mesh_->RecalculateNormals();
  mesh_->RecalculateBounds();
  if (auto* filter = GetComponent<MeshFilter>()) filter->setMesh(mesh_.get());
  ++refreshes_;
}

}  // namespace trackway
