/*
 * Checks materials, meshes, particle systems and audio sources through the state they report; no
 * picture or sound is examined. A few small JSON resources are written once into a temporary
 * directory that serves as the content root for the fixture, and some are malformed on purpose so
 * that loading has to fail. The tests build objects from inline scene text or with Create, step
 * the engine by frames or seconds, and then read back state and the log. Play state moves only as
 * frames run, so the expected values depend on the steps taken before them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scene_fixture.h"

namespace trackway::testing {
namespace {

const std::string& RenderAudioContent() {
  // Both statics are set up on the first call only, so all tests share one set of files. The
  // directory must be declared before the flag, because the lambda that sets the flag writes into
  // it.
  static TempDir dir;
  static const bool written = [] {
    for (const char* sub : {"materials", "meshes", "audio"})
      std::filesystem::create_directories(dir.path() + "/resources/" + sub);
    // Neither colour gives an alpha, and both read back with alpha 1: "#FF0000" as (1, 0, 0, 1)
    // and [0, 0, 1] as (0, 0, 1, 1).
    std::ofstream(dir.file("resources/materials/red.material.json"))
        << R"({"shader": "Unlit", "color": "#FF0000", "colors": {"_Tint": [0, 0, 1]}, "floats": {"_Glow": 0.5}})";
    std::ofstream(dir.file("resources/materials/bad.material.json")) << R"({"floats": {"_Glow": "high"}})";
    // The surface rises from y = 0 at z = 0 to y = 2 at z = 4, over x from 0 to 4.
    std::ofstream(dir.file("resources/meshes/ramp.mesh.json"))
        << R"({"vertices": [[0, 0, 0], [0, 2, 4], [4, 2, 4], [4, 0, 0]], "triangles": [0, 1, 2, 0, 2, 3]})";
    // The triangle uses indices 0, 1 and 2, but vertex 0 is the only one there is.
    std::ofstream(dir.file("resources/meshes/holey.mesh.json"))
        << R"({"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})";
    std::ofstream(dir.file("resources/audio/blip.clip.json")) << R"({"length": 1.0})";
    std::ofstream(dir.file("resources/audio/silent.clip.json")) << R"({"length": -2})";
    return true;
  }();
  (void)written;
  return dir.path();
}

class RenderAudioTest : public SceneFixture {
 protected:
  RenderAudioTest() : SceneFixture(RenderAudioContent()) {}
};

// ---- render state

TEST_F(RenderAudioTest, RenderersShareMaterialsUntilTheyAskForTheirOwn) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "MeshRenderer", "materials": [{"resource": "materials/red"}]}]},
    {"id": 2, "name": "B", "components": [{"type": "MeshRenderer", "materials": [{"resource": "materials/red"}]}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* a = GameObject::Find("A")->GetComponent<Renderer>();
  auto* b = GameObject::Find("B")->GetComponent<Renderer>();
  Material* red = Resources::Load<Material>("materials/red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(a->sharedMaterial(), red);
  EXPECT_EQ(b->sharedMaterial(), red);
  EXPECT_EQ(red->name(), "red");
  EXPECT_EQ(red->shaderName(), "Unlit");
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(red->GetColor("_Tint"), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(red->GetFloat("_Glow"), 0.5f);
  EXPECT_FALSE(red->HasProperty("_Missing"));

  // The first call to material() gives this renderer a copy of its own, and later calls return
  // that same copy. Colouring the copy must leave the shared asset alone, since B still draws with
  // it.
  Material* own = a->material();
  ASSERT_NE(own, red);
  EXPECT_EQ(own->name(), "red (Instance)");
  EXPECT_EQ(a->material(), own);
  own->setColor(Color(0, 1, 0, 1));
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b->sharedMaterial(), red);
  // Swapping to another material and back to the own copy keeps that copy (a blink between two materials).
  a->setMaterial(red);
  EXPECT_EQ(a->sharedMaterial(), red);
  a->setMaterial(own);
  EXPECT_EQ(a->material(), own);
  EXPECT_TRUE(a->enabled());
  a->setEnabled(false);
  EXPECT_FALSE(a->enabled());
  // With no material assigned there is nothing to copy, so the result is null and not a fresh
  // default.
  EXPECT_EQ(Create("Plain")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(RenderAudioTest, MeshResourcesFeedMeshCollidersAndBadOnesAreRefused) {
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Ramp", "components": [
    {"type": "MeshFilter", "mesh": {"resource": "meshes/ramp"}},
    {"type": "MeshCollider", "sharedMesh": {"resource": "meshes/ramp"}}]}]})");
  ASSERT_FALSE(err) << *err;
  Mesh* ramp = Resources::Load<Mesh>("meshes/ramp");
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(GameObject::Find("Ramp")->GetComponent<MeshFilter>()->sharedMesh(), ramp);
  EXPECT_EQ(ramp->bounds().size(), Vector3(4, 2, 4));
  RaycastHit hit;
  // The ray falls at z = 2, where the ramp has height 2 * 2 / 4 = 1.
  ASSERT_TRUE(Physics::Raycast({2, 10, 2}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);  // halfway up the slope
  // A rise of 2 over a run of 4 gives an upward normal along (0, 4, -2), whose length is sqrt(20),
  // so y is about 0.894.
  EXPECT_NEAR(hit.normal.y, 4 / std::sqrt(20.0f), 1e-4f);

  // Index 9 is outside the four vertices. A refused call changes nothing, so the six indices from
  // the file remain.
  EXPECT_FALSE(ramp->setTriangles({0, 1, 9}));
  EXPECT_EQ(ramp->triangles().size(), 6u);
  EXPECT_EQ(log().Count(LogType::Error, "triangles refused"), 1);
  const std::pair<const char*, const char*> bad[] = {
      {R"({"type": "MeshCollider", "sharedMesh": {"resource": "meshes/holey"}})", "names vertex 1 of 1"},
      {R"({"type": "MeshRenderer", "materials": [{"resource": "materials/bad"}]})", "_Glow"},
      {R"({"type": "MeshRenderer", "materials": [{"resource": "materials/none"}]})", "not found"},
  };
  // Each component is placed alone in a scene, and the load error has to contain the paired text.
  for (const auto& [component, mentions] : bad) {
    auto e = LoadSceneText(
        fmt::format(R"({{"objects": [{{"id": 1, "name": "X", "components": [{}]}}]}})", component));
    ASSERT_TRUE(e) << component;
    EXPECT_NE(e->find(mentions), std::string::npos) << *e;
  }
  // The scene above already asked for this material. Asking again still gives null, and the log
  // keeps just one error about it.
  EXPECT_EQ(Resources::Load<Material>("materials/bad"), nullptr);
  EXPECT_EQ(log().Count(LogType::Error, "_Glow"), 1);
}

TEST_F(RenderAudioTest, ParticleSystemsPlayStopAndCountWhatTheyEmit) {
  auto err = LoadSceneText(R"({"objects": [
    {"id": 1, "name": "Jet", "components": [{"type": "ParticleSystem", "emissionRate": 30}]},
    {"id": 2, "name": "Spark", "parent": 1, "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.5}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* jet = GameObject::Find("Jet")->GetComponent<ParticleSystem>();
  auto* spark = GameObject::Find("Spark")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(jet->isPlaying());
  RunFrames(1);  // plays when first seen active
  EXPECT_TRUE(jet->isPlaying());
  EXPECT_FALSE(spark->isPlaying());
  // Together with the first frame this makes 30 frames of 1/30 s, one second at a rate of 30. The
  // tolerance of 1 leaves room for a particle falling just before or after the boundary.
  RunFrames(29);
  EXPECT_NEAR(jet->emittedByRate(), 30, 1);
  // Switching emission off freezes the rate count for the next second.
  jet->setEnableEmission(false);
  RunFrames(30);
  EXPECT_NEAR(jet->emittedByRate(), 30, 1);
  // A negative rate is clamped to 0.
  jet->setEmissionRate(-4);
  EXPECT_EQ(jet->emissionRate(), 0);
  // Particles asked for by call have their own counter, and they are emitted even though emission
  // by rate is off.
  jet->Emit(5);
  EXPECT_EQ(jet->emittedByCalls(), 5);

  jet->Play();  // with the children: the spark runs its half second once
  EXPECT_TRUE(spark->isPlaying());
  // 18 frames are 0.6 s, just past the spark's duration of 0.5 s. The jet loops and so keeps
  // playing.
  RunFrames(18);
  EXPECT_FALSE(spark->isPlaying());
  EXPECT_TRUE(jet->isPlaying());
  // Passing false keeps the call from reaching the children.
  jet->Pause(false);
  EXPECT_TRUE(jet->isPaused());
  EXPECT_FALSE(jet->isPlaying());
  jet->Play(false);
  // Deactivating the object stops the system at the next frame, and reactivating it starts play
  // again without a call to Play.
  jet->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(jet->isStopped());
  jet->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(jet->isPlaying());
  jet->Stop();
  jet->Clear();
  EXPECT_TRUE(jet->isStopped());
  EXPECT_EQ(jet->emittedByCalls(), 0);
}

// ---- audio state

TEST_F(RenderAudioTest, SourcesPlayForTheClipsLengthAtTheirPitchInRealTime) {
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Speaker", "components": [
    {"type": "AudioSource", "clip": {"resource": "audio/blip"}, "playOnAwake": false}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_FLOAT_EQ(source->clip()->length(), 1.0f);
  EXPECT_EQ(source->clip()->name(), "blip");
  RunFrames(2);
  EXPECT_FALSE(source->isPlaying());
  struct Case {
    float pitch;
    bool loop;
    // Seconds after Play at which the source must still sound and must have ended; a negative
    // stoppedAt means that it never ends by itself.
    float playingAt, stoppedAt;
  };
  // The 1 s clip lasts 1 / |pitch| seconds: 0.5 s at pitch 2 and 2 s at pitch -0.5, where only the
  // magnitude counts. The two times lie closely on either side of that end.
  const Case cases[] = {
      {1, false, 0.9f, 1.1f}, {2, false, 0.45f, 0.55f}, {-0.5f, false, 1.9f, 2.1f}, {1, true, 3.0f, -1}};
  for (const auto& c : cases) {
    source->setPitch(c.pitch);
    source->setLoop(c.loop);
    source->Play();
    RunSeconds(c.playingAt);
    EXPECT_TRUE(source->isPlaying()) << c.pitch;
    if (c.stoppedAt > 0) {
      // The clock already stands at playingAt, so only the difference is left to run.
      RunSeconds(c.stoppedAt - c.playingAt);
      EXPECT_FALSE(source->isPlaying()) << c.pitch;
    } else {
      // After 3 s of looping the position must have wrapped back below the clip length of 1 s.
      EXPECT_LT(source->time(), 1.0f);
      source->Stop();
      EXPECT_FALSE(source->isPlaying());
    }
  }
  // Sounds run on real time: a paused game does not hold them.
  source->setPitch(1);
  source->setLoop(false);
  source->Play();
  Time::setTimeScale(0);
  RunSeconds(1.1f);
  EXPECT_FALSE(source->isPlaying());
  Time::setTimeScale(1);
  // One-shots count as playing while they last, and Stop ends them.
  source->PlayOneShot(source->clip(), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  RunSeconds(0.5f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // About half a second of the one-shot was left when it was paused. Waiting a whole second would
  // have used that up, so its playing after UnPause shows that the pause really held it.
  RunSeconds(1.0f);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  ASSERT_FALSE(source->history().empty());
  EXPECT_TRUE(source->history().back().oneShot);
  EXPECT_FLOAT_EQ(source->history().back().volume, 0.5f);
}

// Frames that change nothing of the scene advance only the sounding sources: each must still be advanced
// every frame while sources beside it fall silent, are destroyed and start.
TEST_F(RenderAudioTest, EverySoundingSourceAdvancesWhileOthersStopAndGo) {
  AudioClip* clip = Resources::Load<AudioClip>("audio/blip");
  ASSERT_NE(clip, nullptr);
  std::vector<AudioSource*> sources;
  // At 30 frames a second the 1 s clip lasts 10, 15, 30, 30 and 60 frames at these pitches, so the
  // sources fall silent at different times.
  for (float pitch : {3.0f, 2.0f, 1.0f, 1.0f, 0.5f}) {
    auto* s = Create("Speaker")->AddComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setClip(clip);
    s->setPitch(pitch);
    sources.push_back(s);
  }
  RunFrames(1);
  for (AudioSource* s : sources) s->Play();
  RunFrames(12);  // the 3x source ends after 10 frames
  EXPECT_FALSE(sources[0]->isPlaying());
  Object::DestroyImmediate(sources[3]->gameObject());  // a sounding one goes
  // This brings the total to 18 frames, past the 15 that the second source needs.
  RunFrames(6);                                        // the 2x source ends
  EXPECT_FALSE(sources[1]->isPlaying());
  sources[0]->PlayOneShot(clip);  // a silent one sounds again
  RunFrames(6);
  // The time of a source that played all along: one step per frame.
  auto played = [](float pitch, int frames) {
    float t = 0.0f;
    for (int i = 0; i < frames; ++i) t += kFrame * pitch;
    return t;
  };
  EXPECT_EQ(sources[2]->time(), played(1.0f, 24));
  EXPECT_EQ(sources[4]->time(), played(0.5f, 24));
  EXPECT_TRUE(sources[0]->isPlaying());
  // The total is now 49 frames: more than the 30 of the 1x source, fewer than the 60 of the 0.5x
  // one.
  RunFrames(25);  // the 1x source and the one-shot end; the 0.5x one plays on
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[2]->isPlaying());
  EXPECT_EQ(sources[4]->time(), played(0.5f, 49));
}

TEST_F(RenderAudioTest, SourcesFollowTheirObjectsActivity) {
  auto err = LoadSceneText(R"({"objects": [{"id": 1, "name": "Speaker", "components": [
    {"type": "AudioSource", "clip": {"resource": "audio/blip"}, "loop": true}]}, {"id": 2, "name": "Ear", "components": [{"type": "AudioListener"}]}]})");
  ASSERT_FALSE(err) << *err;
  auto* source = GameObject::Find("Speaker")->GetComponent<AudioSource>();
  RunFrames(1);
  EXPECT_TRUE(source->isPlaying());  // plays on awake
  source->gameObject()->SetActive(false);
  RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
  source->Play();  // refused while inactive
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log().Count(LogType::Warning, "disabled audio source"), 1);
  // The refused Play left nothing pending; the source starts again because it plays on awake.
  source->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_TRUE(source->isPlaying());
  AudioListener::setPause(true);
  // While the listener is paused the position of the source must stand still, even though frames
  // go on.
  float t = source->time();
  RunFrames(10);
  EXPECT_FLOAT_EQ(source->time(), t);
  AudioListener::setPause(false);
  // Volume is clamped to at most 1, so 3 reads back as 1.
  AudioListener::setVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  // A negative clip length makes the resource fail to load, with an error that names its file.
  EXPECT_EQ(Resources::Load<AudioClip>("audio/silent"), nullptr);
  EXPECT_EQ(log().Count(LogType::Error, "silent.clip.json"), 1);
  EXPECT_FLOAT_EQ(AudioClip::Create("made", 2.5f)->length(), 2.5f);
}

}  // namespace
}  // namespace trackway::testing
