// Ray queries against 10, 1,000 and 100,000 colliders laid along a track, through the physics world's broad
// phase and, in the same iterations and with the same rays, through the fairest plain loop: every collider's
// world box (kept side by side in one array) is tested first (the slab test the broad phase uses), and only
// the colliders whose box the ray enters within the nearest hit so far get the layer and activity checks and
// the exact test of their shape, with no per-call wrapper. The counter ratio_vs_brute_force is the broad
// phase's time divided by the loop's (below 1 means the broad phase is faster; at 10 colliders the two cost
// about the same, as a tree cannot pay for itself at that size); tree_ns_per_ray and brute_ns_per_ray are the
// costs of one ray, and mismatches counts rays where the two disagree (always 0).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/engine_areas.h"
#include "platform/physics/physics_world.h"

namespace trackway {
namespace {

using Clock = std::chrono::steady_clock;

struct BenchRay {
  Vector3 origin;
  Vector3 direction;
};

// One engine at a time, filled with the colliders of the size being measured.
struct Course {
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  std::vector<Collider*> colliders;
  // The colliders' world boxes side by side, for the plain loop.
  struct Boxed {
    physics_geometry::Aabb box;
    const Collider* collider;
  };
  std::vector<Boxed> boxes;
  std::vector<BenchRay> rays;
  int size = -1;
};

Course& CourseOf(int count) {
  static Course course;
  if (course.size == count) return course;
  course = Course{};
  EngineOptions options;
  options.dataDir = (std::filesystem::temp_directory_path() / "trackway-physics-bench").string();
  course.engine = std::make_unique<Engine>(options);
  InstallEngineAreas(*course.engine);
  course.world = PhysicsWorld::Of(course.engine.get());
  course.size = count;
  // A band 10 wide along z, one collider per 10 square units whatever the count: the level gets longer.
  const float length = static_cast<float>(count);
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> across(-5, 5), along(0, length), height(-2, 2), size(0.5f, 3),
      turn(0, 360);
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("c");
    go->transform()->setPosition({across(rng), height(rng), along(rng)});
    go->transform()->setEulerAngles({0, turn(rng), 0});
    Collider* c = nullptr;
    switch (i % 3) {
      case 0: {
        auto* b = go->AddComponent<BoxCollider>();
        b->setSize({size(rng), size(rng), size(rng)});
        c = b;
        break;
      }
      case 1: {
        auto* s = go->AddComponent<SphereCollider>();
        s->setRadius(size(rng) * 0.5f);
        c = s;
        break;
      }
      default: {
        auto* k = go->AddComponent<CapsuleCollider>();
        k->setRadius(size(rng) * 0.3f);
        k->setHeight(size(rng) * 2);
        c = k;
      }
    }
    course.colliders.push_back(c);
  }
  // Ground rays as the craft casts them: from above the band, down and a little tilted.
  std::uniform_real_distribution<float> tilt(-0.3f, 0.3f);
  for (int i = 0; i < 32; ++i)
    course.rays.push_back({{across(rng), 10, along(rng)}, Vector3{tilt(rng), -1, tilt(rng)}.normalized()});
  course.world->Sync();
  for (const Collider* c : course.colliders) course.boxes.push_back({c->worldBox(), c});
  return course;
}

// What the world's query accepts, as it checks it: the layer against the default mask, the trigger rule,
// the collider enabled and its object active.
bool Accepts(const Collider& c) {
  const GameObject* go = c.gameObject();
  const int layer = go->layer();
  if (((static_cast<unsigned>(Physics::DefaultRaycastLayers) >> layer) & 1u) == 0) return false;
  return c.enabled() && go->activeInHierarchy();
}

// The exact ray test of a collider's world shape (the course has no mesh colliders).
bool ExactHit(const Collider& c, const physics_geometry::RaySegment& ray, float limit,
              physics_geometry::RayResult& out) {
  const Collider::WorldShape& s = c.worldShape();
  using Kind = Collider::WorldShape::Kind;
  switch (s.kind) {
    case Kind::Box: return physics_geometry::RayObb(ray.origin, ray.direction, s.box, limit, out);
    case Kind::Sphere: return physics_geometry::RaySphere(ray.origin, ray.direction, s.sphere, limit, out);
    case Kind::Capsule: return physics_geometry::RayCapsule(ray.origin, ray.direction, s.capsule, limit, out);
    case Kind::Mesh: return false;
  }
  return false;
}

void BM_RaycastBroadPhaseVersusEveryCollider(benchmark::State& state) {
  Course& course = CourseOf(static_cast<int>(state.range(0)));
  constexpr float kLength = 40;
  double tree = 0, brute = 0;
  int64_t mismatches = 0, hits = 0;
  for (auto _ : state) {
    std::vector<float> treeHits(course.rays.size(), -1.0f);
    const auto t0 = Clock::now();
    for (size_t r = 0; r < course.rays.size(); ++r) {
      RaycastHit hit;
      if (course.world->Raycast(course.rays[r].origin, course.rays[r].direction, kLength,
                                Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, &hit))
        treeHits[r] = hit.distance;
    }
    const auto t1 = Clock::now();
    std::vector<float> bruteHits(course.rays.size(), -1.0f);
    for (size_t r = 0; r < course.rays.size(); ++r) {
      const physics_geometry::RaySegment ray(course.rays[r].origin, course.rays[r].direction, kLength);
      float best = kLength;
      bool found = false;
      for (const auto& [box, c] : course.boxes) {
        float entry = 0;
        if (!physics_geometry::RayHitsAabb(ray, box, best, entry)) continue;
        if (!Accepts(*c)) continue;
        physics_geometry::RayResult hit;
        if (ExactHit(*c, ray, best, hit) && (!found || hit.distance < best)) {
          best = hit.distance;
          found = true;
        }
      }
      if (found) bruteHits[r] = best;
    }
    const auto t2 = Clock::now();
    tree += std::chrono::duration<double>(t1 - t0).count();
    brute += std::chrono::duration<double>(t2 - t1).count();
    for (size_t r = 0; r < course.rays.size(); ++r) {
      if ((treeHits[r] < 0) != (bruteHits[r] < 0) || std::fabs(treeHits[r] - bruteHits[r]) > 1e-3f)
        ++mismatches;
      if (treeHits[r] >= 0) ++hits;
    }
    benchmark::DoNotOptimize(treeHits.data());
    benchmark::DoNotOptimize(bruteHits.data());
  }
  const double rays = static_cast<double>(state.iterations()) * static_cast<double>(course.rays.size());
  state.counters["ratio_vs_brute_force"] = tree / brute;
  state.counters["tree_ns_per_ray"] = 1e9 * tree / rays;
  state.counters["brute_ns_per_ray"] = 1e9 * brute / rays;
  state.counters["hit_fraction"] = static_cast<double>(hits) / rays;
  state.counters["mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(BM_RaycastBroadPhaseVersusEveryCollider)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trackway
