// Bodies of the engine's math value types.
#include <cstring>

#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Checks the bytes that math values are stored as, then saves and loads such values through a
// file. Body() writes one value into memory and Floats() views the result as numbers, so layouts
// can be compared directly.
class MathValuesTest : public StorageFixture {
 protected:
  template <class T>
  Bytes Body(const T& value) {
    SaveKitWriter w(SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory));
    // WriteBody adds no tag, type header or end marker, so the stream holds the bare value.
    w.WriteBody(value);
    w.Save(false);
    return w.stream().GetBytes();
  }
  static std::vector<float> Floats(const Bytes& b) {
    std::vector<float> out(b.size() / 4);
    std::memcpy(out.data(), b.data(), out.size() * 4);
    return out;
  }
};

TEST_F(MathValuesTest, StatedBodies) {
  EXPECT_EQ(Body(Color32{1, 2, 3, 4}), (Bytes{1, 2, 3, 4}));
  Bounds bounds;
  bounds.center = {1, 2, 3};
  bounds.extents = {2, 2, 2};
  // Bounds are stored as centre and full size, so extents of 2 appear as 4.
  EXPECT_EQ(Floats(Body(bounds)), (std::vector<float>{1, 2, 3, 4, 4, 4}));
  Matrix4x4 m = Matrix4x4::zero();
  m(0, 3) = 7.0f;
  // The matrix is stored column by column: row 0, column 3 lands at index 3 * 4 + 0 = 12.
  EXPECT_EQ(Floats(Body(m))[12], 7.0f);
  Gradient g;
  g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}});
  // Two 4-byte counts, two colour keys of five floats (40 bytes) and three alpha keys of two
  // floats (24 bytes) make 72.
  EXPECT_EQ(Body(g).size(), 72u);
  EXPECT_EQ(Floats(Body(Quaternion{0.5f, 0, 0, 2})), (std::vector<float>{0.5f, 0, 0, 2}));
}

TEST_F(MathValuesTest, RoundTrips) {
  SaveKit::Save(Vector3{1, -2, 3.5f}, "m.dat?tag=v3");
  EXPECT_EQ(SaveKit::Load<Vector3>("m.dat?tag=v3"), (Vector3{1, -2, 3.5f}));
  SaveKit::Save(Quaternion{0, 0, 3, 4}, "m.dat?tag=q");  // not normalised on reading
  const Quaternion q = SaveKit::Load<Quaternion>("m.dat?tag=q");
  EXPECT_EQ(q.z, 3.0f);
  EXPECT_EQ(q.w, 4.0f);
  SaveKit::Save(Rect(1, 2, 3, 4), "m.dat?tag=r");
  EXPECT_EQ(SaveKit::Load<Rect>("m.dat?tag=r").height, 4.0f);
  SaveKit::Save(std::vector<Vector2>{{1, 2}, {3, 4}}, "m.dat?tag=arr");
  EXPECT_EQ(SaveKit::LoadArray<Vector2>("m.dat?tag=arr")[1].y, 4.0f);
  Gradient g;
  g.SetKeys({{Color::red(), 0.25f}}, {{0.5f, 0.75f}});
  SaveKit::Save(g, "m.dat?tag=g");
  const Gradient back = SaveKit::Load<Gradient>("m.dat?tag=g");
  ASSERT_EQ(back.colorKeys.size(), 1u);
  EXPECT_EQ(back.colorKeys[0].time, 0.25f);
  EXPECT_EQ(back.alphaKeys[0].alpha, 0.5f);
  EXPECT_EQ(SaveKitTypeRegistry::Get<Matrix4x4>()->Key, 32);
  // The hash is built from the full name including its namespace, so changing that string would
  // orphan values already stored.
  EXPECT_EQ(SaveKitTypeRegistry::Get<Vector3>()->Hash,
            SaveKitTypeSerializer::HashName("UnityEngine.Vector3"));
}

}  // namespace
}  // namespace trackway::testing
