/*
 * Writes the engine's math types as bare sequences of components and reads them back, and lists
 * the factories of their serializers by type name. The components carry no names, so each read
 * method must take them in the order and number its write method put them. Changing one side alone
 * would misread existing saves and shift everything that follows. Larger types are built from
 * smaller ones: bounds are two vectors, and a colour key is a colour and a time.
 */
#include "storage/save_kit_math_serializers.h"

namespace trackway {

// ---- Writer ----
void SaveKitWriter::WriteVector2(const Vector2& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
}
void SaveKitWriter::WriteVector3(const Vector3& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
}
void SaveKitWriter::WriteVector4(const Vector4& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
  WriteFloat(v.w);
}
void SaveKitWriter::WriteQuaternion(const Quaternion& q) {
  WriteFloat(q.x);
  WriteFloat(q.y);
  WriteFloat(q.z);
  WriteFloat(q.w);
}
void SaveKitWriter::WriteColor(const Color& c) {
  WriteFloat(c.r);
  WriteFloat(c.g);
  WriteFloat(c.b);
  WriteFloat(c.a);
}
void SaveKitWriter::WriteColor32(const Color32& c) {
  WriteByte(c.r);
  WriteByte(c.g);
  WriteByte(c.b);
  WriteByte(c.a);
}
void SaveKitWriter::WriteRect(const Rect& r) {
  WriteFloat(r.x);
  WriteFloat(r.y);
  WriteFloat(r.width);
  WriteFloat(r.height);
}
void SaveKitWriter::WriteBounds(const Bounds& b) {
  WriteVector3(b.center);
  // The size is stored and not the two corners, because ReadBounds hands this second vector to the
  // constructor as the size.
  WriteVector3(b.size());
}
void SaveKitWriter::WriteMatrix4x4(const Matrix4x4& m) {
  for (float f : m.m) WriteFloat(f);  // column-major: column 0 rows 0..3, then column 1 ...
}
void SaveKitWriter::WriteGradientAlphaKey(const GradientAlphaKey& k) {
  WriteFloat(k.alpha);
  WriteFloat(k.time);
}
void SaveKitWriter::WriteGradientColorKey(const GradientColorKey& k) {
  WriteColor(k.color);
  WriteFloat(k.time);
}
void SaveKitWriter::WriteGradient(const Gradient& g) {
  // Colour keys come before alpha keys, and ReadGradient relies on that order.
  WriteArrayPlain(g.colorKeys, SaveKitTypeRegistry::Get<GradientColorKey>());
  WriteArrayPlain(g.alphaKeys, SaveKitTypeRegistry::Get<GradientAlphaKey>());
}

// ---- Reader ----
Vector2 SaveKitReader::ReadVector2() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  return {x, y};
}
Vector3 SaveKitReader::ReadVector3() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float z = ReadFloat();
  return {x, y, z};
}
Vector4 SaveKitReader::ReadVector4() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float z = ReadFloat();
  const float w = ReadFloat();
  return {x, y, z, w};
}
Quaternion SaveKitReader::ReadQuaternion() {
  const Vector4 v = ReadVector4();
  return Quaternion{v.x, v.y, v.z, v.w};  // as read, not normalised
}
Color SaveKitReader::ReadColor() {
  // The components map by position: x is red, y green, z blue and w alpha, as WriteColor stored
  // them.
  const Vector4 v = ReadVector4();
  return Color{v.x, v.y, v.z, v.w};
}
// Takes four bytes where ReadColor takes four floats, so a value stored as one type cannot be read
// as the other.
Color32 SaveKitReader::ReadColor32() {
  const uint8_t r = ReadByte();
  const uint8_t g = ReadByte();
  const uint8_t b = ReadByte();
  const uint8_t a = ReadByte();
  return Color32{r, g, b, a};
}
Rect SaveKitReader::ReadRect() {
  // The two vectors cover the four floats x, y, width and height. They are read into locals
  // because C++ does not fix the order in which constructor arguments in parentheses are
  // evaluated, and position and size could be swapped.
  const Vector2 position = ReadVector2();
  const Vector2 size = ReadVector2();
  return Rect(position, size);
}
Bounds SaveKitReader::ReadBounds() {
  const Vector3 center = ReadVector3();
  const Vector3 size = ReadVector3();
  return Bounds(center, size);
}
Matrix4x4 SaveKitReader::ReadMatrix4x4() {
  // The zero matrix is just a starting value; the loop overwrites each element in the storage
  // order that WriteMatrix4x4 uses.
  Matrix4x4 m = Matrix4x4::zero();
  for (float& f : m.m) f = ReadFloat();
  return m;
}
GradientAlphaKey SaveKitReader::ReadGradientAlphaKey() {
  const float alpha = ReadFloat();
  const float time = ReadFloat();
  return {alpha, time};
}
GradientColorKey SaveKitReader::ReadGradientColorKey() {
  const Color color = ReadColor();
  const float time = ReadFloat();
  return {color, time};
}
Gradient SaveKitReader::ReadGradient() {
  auto colorKeys = ReadArray<GradientColorKey>(std::make_shared<SaveKitGradientColorKeySerializer>());
  auto alphaKeys = ReadArray<GradientAlphaKey>(std::make_shared<SaveKitGradientAlphaKeySerializer>());
  Gradient g;
  g.SetKeys(std::move(colorKeys), std::move(alphaKeys));
  return g;
}

namespace {
// A temporary S supplies the full type name as the map key, and the lambda makes a new serializer
// at each call, so S must be default constructible.
template <class S>
std::pair<std::string, SaveKitInit::Factory> MathEntry() {
  return {S().Type.fullName(), [] { return std::make_shared<S>(); }};
}
}  // namespace

const std::map<std::string, SaveKitInit::Factory>& SaveKitMathSerializerFactories() {
  // Built once, on the first call, and shared by reference afterwards. A new math type needs its
  // entry here; if two entries had the same type name, just one would be kept.
  static const std::map<std::string, SaveKitInit::Factory> factories = {
      MathEntry<SaveKitVector2Serializer>(),
      MathEntry<SaveKitVector3Serializer>(),
      MathEntry<SaveKitVector4Serializer>(),
      MathEntry<SaveKitQuaternionSerializer>(),
      MathEntry<SaveKitColorSerializer>(),
      MathEntry<SaveKitColor32Serializer>(),
      MathEntry<SaveKitRectSerializer>(),
      MathEntry<SaveKitBoundsSerializer>(),
      MathEntry<SaveKitMatrix4x4Serializer>(),
      MathEntry<SaveKitGradientAlphaKeySerializer>(),
      MathEntry<SaveKitGradientColorKeySerializer>(),
      MathEntry<SaveKitGradientSerializer>(),
  };
  return factories;
}

}  // namespace trackway
