// Counts heap allocations while a steady frame of the framework runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "particle_fixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace trackway::testing {
namespace {

using SteadyFrameTest = ParticleFixture;

TEST_F(SteadyFrameTest, ASteadyFrameAllocatesNothing) {
  ParticleSimulator* s = MakeSystem([](ParticleSimulator& p) {
    p.particleCount = 64;
    p.lifetime = 1.0f;
    p.emissionPattern = kPatternRandom;
    p.gravity = {0, 9.81f, 0};
    p.damping = 0.5f;
    p.initialVelocity = true;
    p.initialVelocityMax = {1, 5, 1};
    p.sizeOverLifetimeCurve = AnimationCurve::Linear(0, 1, 1, 0);
    p.colorMode = kColorGradient;
    p.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 0.5f}, {Color(0, 0, 1, 1), 1.0f}},
                            {{1.0f, 0.0f}, {0.0f, 1.0f}});
    p.turbulenceType = kTurbulenceSimplex;
    p.turbulenceStrength = 2.0f;
  });
  WaitReady(*s);
  RunSeconds(2.0f);
  ParticleManager& m = manager();
  counting = true;
  auto probe = std::make_shared<ParticleCache>(3);  // the hook sees allocations
  counting = false;
  ASSERT_GT(allocations.load(), 0);
  allocations = 0;
  counting = true;
  for (int frame = 0; frame < 30; ++frame) {
    m.Update();
    m.LateUpdate();
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_TRUE(s->IsReady());
  EXPECT_FALSE(s->allDead);
}

}  // namespace
}  // namespace trackway::testing
