// The sample texture loader against a record endpoint on the loopback interface: one object's texture goes
// up, another's material shows it coming down and the endpoint forgets it; an answer that is no texture
// record is refused with the material's texture kept; without an endpoint, or with one that does not answer,
// nothing is sent or only an info line is logged.
#include "storage/remote_texture_loader.h"

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "storage/save_kit_settings.h"
#include "support/record_endpoint.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

class RemoteTextureLoaderTest : public StorageFixture {
 protected:
  RemoteTextureLoaderTest() {
    endpoint.AddUser("ana", "s3cret");
    SaveKitDefaults::webAllowPlainHttp = true;  // the endpoint speaks plain http on 127.0.0.1
  }

  // An object whose material shows a texture of the size, with a loader that starts once the object is
  // active.
  RemoteTextureLoader* Place(const char* name, bool download, int width, int height) {
    GameObject* go = Create(name);
    go->SetActive(false);
    auto* renderer = go->AddComponent<MeshRenderer>();
    Material* material = engine().KeepAsset(std::make_unique<Material>());
    Texture2D* texture = engine().KeepAsset(std::make_unique<Texture2D>(width, height, TextureFormat::RGB24));
    texture->Fill({200, 40, 10, 255});
    material->setMainTexture(texture);
    renderer->setSharedMaterial(material);
    auto* loader = go->AddComponent<RemoteTextureLoader>();
    loader->DownloadMode = download;
    loader->Url = endpoint.url();
    loader->WebUsername = "ana";
    loader->WebPassword = "s3cret";
    return loader;
  }
  static Texture2D* Shown(RemoteTextureLoader* loader) {
    return loader->GetComponent<MeshRenderer>()->material()->mainTexture();
  }
  void Start(RemoteTextureLoader* loader, const char* done) {
    loader->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntilRealtime([&] { return log().Contains(done); })) << done;
  }

  RecordEndpoint endpoint;
};

TEST_F(RemoteTextureLoaderTest, AnUploadedTextureComesDownOntoAnotherMaterialAndLeavesTheEndpoint) {
  Start(Place("Up", false, 6, 3), "was uploaded");
  const std::string tag(storage_config::web::kLoaderDefaultTag);
  const std::string file(storage_config::web::kLoaderDefaultFilename);
  EXPECT_NE(endpoint.Stored("ana", file, tag), "");

  RemoteTextureLoader* down = Place("Down", true, 2, 2);
  Start(down, "downloaded and removed");
  ASSERT_TRUE(Shown(down));
  EXPECT_EQ(Shown(down)->width(), 6);
  EXPECT_EQ(Shown(down)->height(), 3);
  EXPECT_EQ(endpoint.Stored("ana", file, tag), "");
  EXPECT_EQ(log().Count(LogType::Warning) + log().Count(LogType::Error), 0);
}

TEST_F(RemoteTextureLoaderTest, AnAnswerThatIsNoTextureRecordIsRefusedAndTheMaterialKeepsItsTexture) {
  endpoint.ForceAnswer("this is not a record of any kind, nor an image");
  RemoteTextureLoader* down = Place("Down", true, 2, 2);
  Texture2D* before = Shown(down);
  Start(down, "is refused");
  EXPECT_EQ(Shown(down), before);
  EXPECT_EQ(log().Count(LogType::Error), 0);
}

// The shipped form has no endpoint: nothing is sent. An endpoint that does not answer is one info line.
TEST_F(RemoteTextureLoaderTest, NoEndpointSendsNothingAndNoAnswerIsAnInfoLine) {
  struct Case {
    const char* what;
    std::string url;
    std::string line;
  } cases[] = {{"no endpoint", "", std::string(storage_config::web::msg::kLoaderNoEndpoint)},
               {"nobody listening", "http://127.0.0.1:1/savekit",
                std::string(storage_config::web::kTransportErrorCode)}};
  for (const Case& c : cases) {
    RestartEngine();
    SaveKitDefaults::webAllowPlainHttp = true;
    RemoteTextureLoader* down = Place(c.what, true, 2, 2);
    down->Url = c.url;
    Texture2D* before = Shown(down);
    Start(down, c.line.c_str());
    RunFrames(5);
    EXPECT_EQ(log().Count(LogType::Log, c.line), 1) << c.what;
    EXPECT_EQ(Shown(down), before) << c.what;
    EXPECT_EQ(log().Count(LogType::Warning) + log().Count(LogType::Error), 0) << c.what;
  }
  EXPECT_TRUE(endpoint.received().empty());
}

}  // namespace
}  // namespace trackway::testing
