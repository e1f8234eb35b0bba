// Bodies of engine objects: golden bytes, round trips into fresh objects, count bytes and damaged images.
#include <cstring>

#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Copies the raw memory of the floats, four bytes each, so the expected bytes follow the byte
// order of the machine that runs the test.
Bytes Fl(std::initializer_list<float> values) {
  Bytes out(values.size() * 4);
  std::memcpy(out.data(), std::data(values), out.size());
  return out;
}

// Joins the bytes of each value without a count of its own. Where a body stores a counted array,
// the caller passes the count first: Ints({3, 0, 1, 2}) is a count of three and then three
// indices.
Bytes Ints(std::initializer_list<int32_t> values) {
  Bytes out;
  for (int32_t v : values) {
    Bytes b = IntBytes(v);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

// One length byte and then the characters, so Str("tone") takes 5 bytes. The cast keeps only the
// low eight bits of the size, so use this for short strings only.
Bytes Str(const std::string& s) {
  Bytes out(s.size() + 1);
  out[0] = static_cast<uint8_t>(s.size());
  std::memcpy(out.data() + 1, s.data(), s.size());
  return out;
}

// A texture body around the texture's own PNG bytes, with default sampler settings.
Bytes TextureBody(const Texture2D& texture) {
  // The image bytes come from the texture itself, so the golden tests pin the layout around the
  // image and not the output of the PNG encoder. The second of the three integers is the
  // anisotropic level.
  const Bytes png = texture.EncodeToPNG();
  return Concat({{6}, IntBytes(static_cast<int32_t>(png.size())), png, Ints({1, 1, 0}), Fl({0})});
}

// Writes and reads single bodies in memory, without a file or a tagged record around them, so that
// expected bytes can be spelled out in full and damaged ones built by hand.
class EngineObjectsTest : public StorageFixture {
 protected:
  std::shared_ptr<SaveKitSettings> MemorySettings() {
    return SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  }
  // Returns exactly what WriteBody produced: the byte-for-byte comparisons below leave no room for
  // anything extra from Save(false). Without settings a fresh set is made for each call, so flags
  // changed in one test body do not leak into another.
  template <class T>
  Bytes Body(const T& value, std::shared_ptr<SaveKitSettings> settings = nullptr) {
    SaveKitWriter w(settings ? settings : MemorySettings());
    w.WriteBody(value);
    w.Save(false);
    return w.stream().GetBytes();
  }
  std::unique_ptr<SaveKitReader> Reader(const Bytes& bytes) {
    return SaveKitReader::Create(bytes, MemorySettings());
  }
  // The two pixels differ in colour and in alpha, so swapped pixels or a lost alpha channel show
  // up after a round trip.
  static std::shared_ptr<Texture2D> Checker() {
    auto t = std::make_shared<Texture2D>(2, 1);
    t->SetPixel32(0, 0, Color32(255, 0, 0, 255));
    t->SetPixel32(1, 0, Color32(0, 0, 255, 128));
    return t;
  }
};

TEST_F(EngineObjectsTest, TheStartUpRegistrationFillsTheEngineObjectRows) {
  // Empties the registry first, so the rows found below cannot be left over from earlier use: the
  // lookups have to bring the start-up registration back.
  SaveKitTypeRegistry::Clear();
  const std::pair<const char*, uint8_t> rows[] = {
      {"UnityEngine.Texture2D", 17},      {"UnityEngine.Mesh", 15},
      {"UnityEngine.Material", 27},       {"UnityEngine.Transform", 16},
      {"UnityEngine.BoxCollider", 22},    {"UnityEngine.CapsuleCollider", 23},
      {"UnityEngine.SphereCollider", 21}, {"UnityEngine.MeshCollider", 24},
      {"UnityEngine.BoneWeight", 33},     {"UnityEngine.Sprite", 31},
      {"UnityEngine.AudioClip", 25},
  };
  for (const auto& [name, key] : rows) {
    auto s = SaveKitTypeRegistry::GetByHash(SaveKitTypeSerializer::HashName(name));
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->Key, key) << name;
  }
  // Constness, shared ownership and raw pointers do not matter for the lookup: both spellings of a
  // mesh must lead to the same serializer object.
  EXPECT_EQ(SaveKitTypeRegistry::Get<std::shared_ptr<const Mesh>>(), SaveKitTypeRegistry::Get<Mesh*>());
}

// ---- golden bytes

TEST_F(EngineObjectsTest, TransformAndColliderBodies) {
  GameObject* go = Create("Crate");
  go->transform()->setPosition({1, 2, 3});
  go->transform()->setLocalScale({2, 2, 2});
  go->setTag("Player");
  // The leading byte counts properties, not bytes: position, rotation, scale and tag make 4. The
  // rotation is stored as x, y, z, w, so the identity ends in 1.
  EXPECT_EQ(Body(go->transform()),
            Concat({{4}, Fl({1, 2, 3}), Fl({0, 0, 0, 1}), Fl({2, 2, 2}), Str("Player")}));

  auto* box = go->AddComponent<BoxCollider>();
  box->setCenter({0, 1, 0});
  box->setIsTrigger(true);
  auto* sphere = go->AddComponent<SphereCollider>();
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->setDirection(2);
  // The sizes checked below follow from the layouts. A box is 1 + 12 + 12 + 1 = 26 bytes, a sphere
  // 1 + 12 + 4 + 1 = 18, and a capsule 1 + 12 + 4 + 4 + 4 + 1 = 26, with radius, height and
  // direction between centre and trigger.
  EXPECT_EQ(Body(box), Concat({{3}, Fl({0, 1, 0}), Fl({1, 1, 1}), {1}}));
  EXPECT_EQ(Body(sphere), Concat({{3}, Fl({0, 0, 0}), Fl({0.5f}), {0}}));
  EXPECT_EQ(Body(capsule), Concat({{5}, Fl({0, 0, 0}), Fl({0.5f, 2}), Ints({2}), {0}}));
  EXPECT_EQ(Body(box).size(), 26u);
  EXPECT_EQ(Body(sphere).size(), 18u);
  EXPECT_EQ(Body(capsule).size(), 26u);
}

class MeshBodyTest : public EngineObjectsTest {
 protected:
  // Builds a unit square from two triangles, each in its own submesh, with bone weights, uv,
  // tangents and colours. Tangents are filled in although their flag is off, so the tests can tell
  // a part that was left out from one that was never there.
  void SetUp() override {
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh.setSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.SetTriangles({0, 2, 3}, 1);
    mesh.setBindposes({Matrix4x4::identity()});
    BoneWeight w;
    w.weight0 = 1.0f;
    w.boneIndex1 = 1;
    mesh.setBoneWeights(std::vector<BoneWeight>(4, w));
    mesh.setUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.setTangents(std::vector<Vector4>(4, Vector4(1, 0, 0, 1)));
    mesh.setColors32(std::vector<Color32>(4, Color32(10, 20, 30, 40)));
    settings = MemorySettings();
    settings->SaveNormals = false;
    settings->SaveUV2 = false;
    settings->SaveTangents = false;
  }
  // The body for the settings above: a count of seven, one byte per flag, and then the parts.
  // Vertices and the combined triangle list come first, followed by the submeshes, bind poses,
  // bone weights, uv and colours. Each array starts with its own count, and so does the index list
  // of each submesh. A bone weight is four indices and four floats, 32 bytes, and a colour is four
  // bytes. The whole comes to 380 bytes. A change of order here breaks stored data.
  Bytes Expected() const {
    Bytes weight = Concat({Ints({0, 1, 0, 0}), Fl({1, 0, 0, 0})});
    return Concat({Hex("07 00 01 00 00 01 01 01"), Ints({4}), Fl({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}),
                   Ints({6, 0, 1, 2, 0, 2, 3}), Ints({2}), Ints({3, 0, 1, 2}), Ints({3, 0, 2, 3}), Ints({1}),
                   Fl({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), Ints({4}), weight, weight, weight,
                   weight, Ints({4}), Fl({0, 0, 1, 0, 1, 1, 0, 1}), Ints({4}),
                   Hex("0A 14 1E 28 0A 14 1E 28 0A 14 1E 28 0A 14 1E 28")});
  }
  Mesh mesh;
  std::shared_ptr<SaveKitSettings> settings;
};

TEST_F(MeshBodyTest, SubmeshesAndSkinningFollowTheFlags) {
  // Comparing hex text instead of raw bytes makes a mismatch readable in the test output.
  EXPECT_EQ(ToHex(Body(&mesh, settings)), ToHex(Expected()));

  // Read back into a fresh mesh: the stored parts come back, normals are recalculated, what was not stored
  // stays empty.
  auto reader = Reader(Expected());
  Mesh back;
  reader->ReadMeshInto(back);
  EXPECT_EQ(back.subMeshCount(), 2);
  EXPECT_EQ(back.GetTriangles(1), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(back.triangles(), mesh.triangles());
  EXPECT_EQ(back.boneWeights(), mesh.boneWeights());
  EXPECT_EQ(back.bindposes(), mesh.bindposes());
  EXPECT_EQ(back.uv(), mesh.uv());
  EXPECT_EQ(back.colors32(), mesh.colors32());
  // The source mesh has tangents, but their flag was off when the body was written.
  EXPECT_TRUE(back.tangents().empty());
  ASSERT_EQ(back.normals().size(), 4u);
  // Recalculated from the triangles: the edges (1, 0, 0) and (1, 1, 0) have the cross product (0,
  // 0, 1), so the normal also confirms the winding order.
  EXPECT_EQ(back.normals()[2], Vector3(0, 0, 1));
  // The reader must stop exactly at the end of the body, since in a longer stream the next value
  // starts there.
  EXPECT_EQ(reader->Position(), reader->Length());

  // With every flag off and an empty mesh, what remains is the smallest body: the count of seven,
  // seven zero flags, and the vertex and triangle counts, both zero, 16 bytes in all.
  auto none = MemorySettings();
  for (bool* flag : {&none->SaveNormals, &none->SaveUV, &none->SaveUV2, &none->SaveTangents,
                     &none->SaveSubmeshes, &none->SaveSkinning, &none->SaveColors})
    *flag = false;
  Mesh empty;
  EXPECT_EQ(Body(&empty, none), Hex("07 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"));
}

TEST_F(MeshBodyTest, DamagedTrianglesAndPartsAreInvalidDataAndLeaveTheMesh) {
  auto plain = MemorySettings();
  for (bool* flag : {&plain->SaveNormals, &plain->SaveUV, &plain->SaveUV2, &plain->SaveTangents,
                     &plain->SaveSubmeshes, &plain->SaveSkinning, &plain->SaveColors})
    *flag = false;
  // All seven parts are off, so a body built on this holds only vertices and triangles.
  const Bytes flags = Hex("07 00 00 00 00 00 00 00");
  const Bytes threeVertices = Concat({Ints({3}), Fl({0, 0, 0, 1, 0, 0, 0, 1, 0})});
  const Bytes noSubmeshes = Hex("07 00 00 00 01 00 00 00");
  // Only uv is on. The body that uses it has sound triangles but one uv for three vertices, so the
  // length of the part is what gets it refused.
  const Bytes withUv = Hex("07 00 01 00 00 00 00 00");
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"an index past the vertices", Concat({flags, threeVertices, Ints({3, 0, 1, 3})})},
      {"a negative index", Concat({flags, threeVertices, Ints({3, 0, -1, 2})})},
      {"not whole triangles", Concat({flags, threeVertices, Ints({2, 0, 1})})},
      {"a submesh past the vertices", Concat({noSubmeshes, threeVertices, Ints({0}), Ints({1, 3, 0, 1, 7})})},
      {"uv of another length", Concat({withUv, threeVertices, Ints({3, 0, 1, 2}), Ints({1}), Fl({0, 0})})},
  };
  for (const auto& [what, body] : cases) {
    SCOPED_TRACE(what);
    // The target starts as a good mesh with four vertices and six indices, unlike the three
    // vertices in the bodies. If the reader assigned anything before it had checked everything,
    // the comparisons after the throw would show it.
    Mesh target(mesh);
    auto reader = SaveKitReader::Create(body, plain);
    EXPECT_THROW(reader->ReadMeshInto(target), SaveKitInvalidDataException);
    EXPECT_EQ(target.vertices(), mesh.vertices());
    EXPECT_EQ(target.triangles(), mesh.triangles());
  }
  // The same body with sound indices loads.
  Mesh good;
  SaveKitReader::Create(Concat({flags, threeVertices, Ints({3, 0, 1, 2})}), plain)->ReadMeshInto(good);
  EXPECT_EQ(good.triangles(), (std::vector<int>{0, 1, 2}));
  // A submesh count beyond what the body can hold is invalid before any submesh is read.
  EXPECT_THROW(
      SaveKitReader::Create(Concat({noSubmeshes, threeVertices, Ints({0}), Ints({0x7FFFFFFF})}), plain)
          ->ReadMeshInto(good),
      SaveKitInvalidDataException);
}

TEST_F(MeshBodyTest, AMeshColliderStoresItsMeshWithoutTangentsAndLeavesTheWritersFlag) {
  GameObject* go = Create("Rock");
  auto* collider = go->AddComponent<MeshCollider>();
  collider->setSharedMesh(&mesh);
  collider->setConvex(true);
  auto all = MemorySettings();
  // One writer takes the collider and then the plain mesh. The collider leaves out tangents, so
  // the second body shows whether that choice stays confined to the collider or spills over to
  // whatever the same writer stores next.
  SaveKitWriter w(all);
  w.WriteBody(collider);
  w.WriteBody(&mesh);
  w.Save(false);
  const Bytes bytes = w.stream().GetBytes();
  EXPECT_EQ(bytes[0], 4);
  // Byte 0 is the collider's property count and its mesh body starts at byte 1. Of the seven flags
  // only the fourth, for tangents, is off.
  EXPECT_EQ(ToHex(Bytes(bytes.begin() + 1, bytes.begin() + 9)), "07 01 01 01 00 01 01 01");
  EXPECT_TRUE(all->SaveTangents);

  auto reader = Reader(bytes);
  GameObject* other = Create("Copy");
  auto* copy = other->AddComponent<MeshCollider>();
  // Both bodies share one stream, so this read has to end exactly where the second mesh begins, or
  // the read into `after` below would fail.
  reader->ReadMeshColliderInto(*copy);
  ASSERT_NE(copy->sharedMesh(), nullptr);
  // The collider gets a mesh of its own, not a reference to the one that was saved.
  EXPECT_NE(copy->sharedMesh(), &mesh);
  EXPECT_TRUE(copy->convex());
  EXPECT_TRUE(copy->sharedMesh()->tangents().empty());
  Mesh after;
  reader->ReadMeshInto(after);
  EXPECT_EQ(after.tangents(), mesh.tangents());  // the writer's later mesh kept its tangents
}

TEST_F(MeshBodyTest, AnEncryptedRecordKeepsTheCallersMeshFlags) {
  SaveKitSettings s;
  // Turning on encryption must not swap the caller's mesh flags for default ones. The tangents and
  // uv switched off here are missing after the load, while submeshes and colours, left on, come
  // back.
  s.Encrypt = true;
  s.SaveTangents = false;
  s.SaveUV = false;
  SaveKit::Save(&mesh, "m.dat?tag=mesh", s);
  auto back = SaveKit::Load<std::shared_ptr<Mesh>>("m.dat?tag=mesh", s);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetTriangles(1), (std::vector<int>{0, 2, 3}));
  EXPECT_TRUE(back->tangents().empty());
  EXPECT_TRUE(back->uv().empty());
  EXPECT_EQ(back->colors32(), mesh.colors32());
}

TEST_F(EngineObjectsTest, MaterialAudioClipAndSpriteBodies) {
  Material material("Unlit");
  material.setColor(Color::red());
  std::shared_ptr<Texture2D> main = Checker();
  auto detail = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
  material.SetTexture("_DetailTex", detail);
  // The detail texture is set before the main one, yet the expected body has the main one first,
  // so the order of storing does not follow the order of the calls. The texture under `_Unlisted`
  // does not appear in the body at all and is not counted.
  material.SetTexture("_MainTex", main);
  material.SetTexture("_Unlisted", Checker());
  material.SetTextureOffset("_DetailTex", {0.5f, 0});
  material.SetTextureScale("_DetailTex", {2, 2});
  // Each texture entry is its name, a full texture body, and then offset and scale as four floats.
  // A texture without changes therefore ends in 0, 0, 1, 1.
  EXPECT_EQ(Body(&material), Concat({Str("Unlit"),
                                     {2},
                                     {1},
                                     Fl({1, 0, 0, 1}),
                                     Ints({2}),
                                     Str("_MainTex"),
                                     TextureBody(*main),
                                     Fl({0, 0, 1, 1}),
                                     Str("_DetailTex"),
                                     TextureBody(*detail),
                                     Fl({0.5f, 0, 2, 2})}));
  Material plain("Unlit");
  plain.CopyPropertiesFromMaterial(Material("Unlit"));
  // A material without textures still stores its colour, here the default white, and a texture
  // count of zero.
  EXPECT_EQ(Body(&plain), Concat({Str("Unlit"), {2}, {1}, Fl({1, 1, 1, 1}), Ints({0})}));

  std::unique_ptr<AudioClip> clip = AudioClip::Make("tone", 2, 1, 8);
  clip->SetData({0.5f, -1}, 0);
  const Bytes clipBody = Body(clip.get());
  EXPECT_EQ(clipBody, Concat({{5}, Str("tone"), Ints({2, 1, 8}), Ints({2}), Fl({0.5f, -1})}));
  // The count byte, five bytes of name, four integers (samples, channels, frequency, number of
  // stored floats) and two floats make 1 + 5 + 16 + 8 = 30.
  EXPECT_EQ(clipBody.size(), 1 + 5 + 16 + 4 * 2u);

  // Counts that do not describe the stored samples are damage, found before a clip of their size is made.
  for (const auto& [samples, channels] : {std::pair{3, 1}, std::pair{1, 1}, std::pair{0x7FFFFFFF, 2}}) {
    SCOPED_TRACE(::testing::Message() << samples << " x " << channels);
    // Two floats are stored, so samples times channels must be 2. The cases claim 3, then 1, and
    // then 0x7FFFFFFF x 2, a product that does not fit in 32 signed bits and must not slip past
    // the check by wrapping.
    const Bytes damaged = Concat({{5}, Str("tone"), Ints({samples, channels, 8}), Ints({2}), Fl({0.5f, -1})});
    EXPECT_THROW(Reader(damaged)->ReadAudioClip(), SaveKitInvalidDataException);
  }
  const std::shared_ptr<AudioClip> back = Reader(clipBody)->ReadAudioClip();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->data(), clip->data());

  std::shared_ptr<Texture2D> sheet = Checker();
  std::unique_ptr<Sprite> corner = Sprite::Create(sheet, Rect(0, 0, 2, 1), {0, 0}, 2);
  corner->setName("icon");
  EXPECT_EQ(Body(corner.get()),
            Concat({TextureBody(*sheet), Fl({0, 0, 2, 1}), Fl({0, 0}), Fl({2}), Str("icon")}));
  std::unique_ptr<Sprite> centred = Sprite::Create(sheet.get(), Rect(0, 0, 2, 1), {0.5f, 0.5f}, 4);
  const Bytes centredBody = Body(centred.get());
  // No name is set on this sprite, so the last byte is the zero length of its name. The twelve
  // bytes before it are the pivot and the pixels per unit.
  EXPECT_EQ(Bytes(centredBody.end() - 13, centredBody.end() - 1), Fl({0.5f, 0.5f, 4}));

  Texture2D one(1, 1);
  const Bytes textureBody = Body(&one);
  // Around the image stand the count byte, the image length, three integers and a float: 1 + 4 +
  // 12 + 4 = 21 bytes.
  EXPECT_EQ(textureBody.size(), 21 + one.EncodeToPNG().size());
  EXPECT_EQ(textureBody[0], 6);
}

// ---- round trips through the facade into fresh objects

TEST_F(EngineObjectsTest, EveryObjectRoundTripsIntoAFreshOne) {
  // The values set here differ from the defaults, for example a capsule height of 3 instead of 2,
  // so a property that is not read back cannot go unnoticed.
  GameObject* go = Create("Crate");
  go->transform()->setPosition({4, 5, 6});
  go->transform()->setRotation(Quaternion::Euler({0, 90, 0}));
  go->setTag("Finish");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->setHeight(3);
  capsule->setIsTrigger(true);
  SaveKit::Save(go->transform(), "o.dat?tag=t");
  SaveKit::Save(capsule, "o.dat?tag=c");

  // Loading by pointer type creates a new object for the component, while LoadInto below fills one
  // that the caller already has. Both ways must read the same record.
  Transform* loaded = SaveKit::Load<Transform*>("o.dat?tag=t");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded, go->transform());
  EXPECT_EQ(loaded->position(), Vector3(4, 5, 6));
  EXPECT_EQ(loaded->gameObject()->tag(), "Finish");
  GameObject* target = Create("Target");
  auto* into = target->AddComponent<CapsuleCollider>();
  SaveKit::LoadInto("o.dat?tag=c", *into);
  EXPECT_EQ(into->height(), 3.0f);
  EXPECT_TRUE(into->isTrigger());
  EXPECT_TRUE(SaveKit::Load<CapsuleCollider*>("o.dat?tag=c")->isTrigger());

  auto texture = Checker();
  texture->setFilterMode(FilterMode::Point);
  texture->setWrapMode(TextureWrapMode::Clamp);
  texture->setMipMapBias(-0.5f);
  Material material("Unlit");
  material.SetTexture("_BumpMap", texture);
  material.SetTextureScale("_BumpMap", {3, 4});
  std::unique_ptr<AudioClip> clip = AudioClip::Make("tone", 3, 2, 22050);
  // Three samples in two channels need 3 x 2 = 6 floats, which tells a per-channel sample count
  // from a total.
  clip->SetData({1, 2, 3, 4, 5, 6}, 0);
  std::unique_ptr<Sprite> sprite = Sprite::Create(texture, Rect(0, 0, 1, 1), {0.25f, 1}, 50);
  sprite->setName("dot");
  SaveKit::Save(texture, "o.dat?tag=tex");
  SaveKit::Save(&material, "o.dat?tag=mat");
  SaveKit::Save(clip.get(), "o.dat?tag=clip");
  SaveKit::Save(sprite.get(), "o.dat?tag=sprite");

  auto t = SaveKit::Load<std::shared_ptr<Texture2D>>("o.dat?tag=tex");
  EXPECT_EQ(t->GetRawTextureData(), texture->GetRawTextureData());
  EXPECT_EQ(t->filterMode(), FilterMode::Point);
  EXPECT_EQ(t->wrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(t->mipMapBias(), -0.5f);
  auto m = SaveKit::Load<std::shared_ptr<Material>>("o.dat?tag=mat");
  EXPECT_EQ(m->shaderName(), "Unlit");
  ASSERT_NE(m->GetTexture("_BumpMap"), nullptr);
  EXPECT_EQ(m->GetTexture("_BumpMap")->GetPixel32(1, 0), Color32(0, 0, 255, 128));
  EXPECT_EQ(m->GetTextureScale("_BumpMap"), Vector2(3, 4));
  auto c = SaveKit::Load<std::shared_ptr<AudioClip>>("o.dat?tag=clip");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "tone");
  EXPECT_EQ(c->frequency(), 22050);
  EXPECT_EQ(c->data(), clip->data());
  auto s = SaveKit::Load<std::shared_ptr<Sprite>>("o.dat?tag=sprite");
  EXPECT_EQ(s->name(), "dot");
  EXPECT_EQ(s->pivot(), Vector2(0.25f, 1));
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 50);
  EXPECT_EQ(s->texture()->GetPixel32(0, 0), Color32(255, 0, 0, 255));
}

// ---- count bytes

TEST_F(EngineObjectsTest, CountBytesReadOnlyTheStoredAndKnownProperties) {
  GameObject* go = Create("Probe");
  go->transform()->setLocalScale({5, 5, 5});
  go->setTag("Keep");
  const Bytes position = Fl({1, 2, 3}), rotation = Fl({0, 0, 0, 1});

  struct Case {
    uint8_t count;
    Bytes extra;
    Vector3 scale;
    std::string tag;
  };
  // Both cases run on the same transform, so their order matters. The first stores only position
  // and rotation and must leave scale and tag as set above. The second then overwrites them with
  // 7, 7, 7 and "New".
  const Case cases[] = {
      {2, {}, {5, 5, 5}, "Keep"},
      {6, Concat({Fl({9}), Fl({9})}), {7, 7, 7}, "New"},  // two properties this reader does not know
  };
  for (const Case& c : cases) {
    Bytes body = Concat({{c.count}, position, rotation});
    if (c.count > 2) body = Concat({body, Fl({7, 7, 7}), Str("New"), c.extra});
    auto reader = Reader(body);
    reader->ReadTransformInto(*go->transform());
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(go->transform()->localScale(), c.scale);
    EXPECT_EQ(go->tag(), c.tag);
    // Properties beyond the known four are left unread in the stream: the two extra floats make 8
    // bytes here, and none remain in the first case.
    EXPECT_EQ(reader->Length() - reader->Position(), static_cast<int64_t>(c.extra.size()));
  }

  auto* box = go->AddComponent<BoxCollider>();
  box->setSize({3, 3, 3});
  // A count of zero is a valid body that changes nothing in an existing object. Where the reader
  // would have to create the object, as for the clips below, it returns null instead, also when
  // only the samples are absent.
  Reader({0})->ReadBoxColliderInto(*box);
  EXPECT_EQ(box->size(), Vector3(3, 3, 3));
  EXPECT_EQ(Reader({0})->ReadAudioClip(), nullptr);
  EXPECT_EQ(Reader(Concat({{4}, Str("x"), Ints({1, 1, 8})}))->ReadAudioClip(), nullptr);
}

// ---- failures

TEST_F(EngineObjectsTest, ImagesThatDoNotDecodeAreInvalidDataOnceTheirBodyIsRead) {
  // Begins like a PNG signature but breaks off. The seven bytes match the length stored in front
  // of them, so the body is well formed and only the image inside is bad.
  const Bytes junk = Hex("89 50 4E 47 00 11 22");
  const Bytes texture = Concat({{6}, Ints({7}), junk, Ints({0, 4, 1}), Fl({0.25f})});
  const Bytes sprite = Concat({texture, Fl({0, 0, 1, 1}), Fl({0.5f, 0.5f}), Fl({100}), Str("bad")});
  const Bytes trailer = Ints({1234});

  auto reader = Reader(Concat({texture, trailer}));
  Texture2D into(0, 0);
  EXPECT_THROW(reader->ReadTexture2DInto(into), SaveKitInvalidDataException);
  EXPECT_EQ(into.anisoLevel(), 4);  // the sampler settings behind the image were read
  // The error comes after the whole body has been consumed. The reader therefore stands on the
  // trailer, and a caller that catches the error can go on with the next value.
  EXPECT_EQ(reader->ReadInt(), 1234);

  reader = Reader(Concat({sprite, trailer}));
  try {
    reader->ReadSprite();
    ADD_FAILURE() << "a sprite with a damaged image was read";
  } catch (const SaveKitInvalidDataException& e) {
    // The name is stored last in a sprite body, so a message that contains it proves that reading
    // went on past the damaged image before the error was raised.
    EXPECT_NE(std::string(e.what()).find("bad"), std::string::npos) << e.what();
  }
  EXPECT_EQ(reader->ReadInt(), 1234);
}

TEST_F(EngineObjectsTest, NullObjectsAndWrongTypesStoreNothing) {
  // The cast gives the null pointer a type, so the save gets as far as the mesh serializer and
  // fails on the value there.
  EXPECT_THROW(SaveKit::Save(static_cast<Mesh*>(nullptr), "n.dat?tag=m"), SaveKitNullReferenceException);
  // A texture of 0 x 0 is refused in the same way as a null pointer, and so is a collider without
  // a mesh below.
  EXPECT_THROW(SaveKit::Save(std::make_shared<Texture2D>(0, 0), "n.dat?tag=t"),
               SaveKitNullReferenceException);
  GameObject* go = Create("Bare");
  EXPECT_THROW(SaveKit::Save(go->AddComponent<MeshCollider>(), "n.dat?tag=c"), SaveKitNullReferenceException);
  // None of the three failed saves may leave a file behind, not even an empty one.
  EXPECT_FALSE(SaveKit::Exists("n.dat"));

  SaveKitWriter w(MemorySettings());
  EXPECT_THROW(SaveKitTypeRegistry::Get<Mesh>()->Write(std::any(3), w), SaveKitInvalidCastException);
  EXPECT_THROW(SaveKitTypeRegistry::Get<Mesh>()->Write(std::any(go->transform()), w),
               SaveKitInvalidCastException);
  // The type is checked before anything is written. A count byte left in the stream by a failed
  // cast would shift everything stored after it.
  EXPECT_EQ(w.stream().GetBytes().size(), 0u);
  auto reader = Reader(Body(go->transform()));
  // The stream holds a transform body and the target is a transform, but the serializer is the one
  // for box colliders. It must refuse the target instead of treating it as a collider.
  EXPECT_THROW(SaveKitTypeRegistry::Get<BoxCollider>()->ReadInto(*reader, std::any(go->transform())),
               SaveKitInvalidCastException);
}

}  // namespace
}  // namespace trackway::testing
