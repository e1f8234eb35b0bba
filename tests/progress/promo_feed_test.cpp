// The promoted-entries feed against a real HTTP server on 127.0.0.1: the first start downloads the document
// and the images, a second start with an unchanged header downloads nothing, unsafe or malformed entries are
// skipped, failed images save nothing and are retried, refused documents leave the cache, and a hanging or
// flooding server is cut off while the game goes on. The banner shows 10 s after the level map is entered and
// opens its entry.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "flow/run/game_state.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "progress/analytics_events.h"
#include "progress/progress_config.h"
#include "progress/promo_feed.h"
#include "support/game_fixture.h"
#include "support/http_test_server.h"
#include "ui/map/promo_banner.h"
#include "ui/menu/menu_screen.h"

namespace trackway {
namespace {

namespace promo = progress_config::promo;
using testing::HttpTestServer;

// Encodes a single-colour image as real PNG bytes, so a served image passes decoding. Callers pick
// different sizes, which lets a test tell by width which address an image came from.
std::string Png(int w, int h) {
  Texture2D t(w, h, TextureFormat::RGB24);
  t.Fill({10, 200, 30, 255});
  auto bytes = t.EncodeToPNG();
  return std::string(bytes.begin(), bytes.end());
}

// The server belongs to the fixture and not to the engine, so its routes and request counts carry
// over a RestartEngine. Counts in a test that restarts are therefore totals over the starts so
// far.
class PromoFeedTest : public testing::GameFixture {
 protected:
  PromoFeedTest() {
    // Only the images of the two entries that should survive are routed here. The addresses
    // self.png, e.png and c.png have no picture behind them, because the entries naming them must
    // be dropped before any download.
    server.Route("/img/a1.png", {200, {}, Png(8, 8)});
    server.Route("/img/a2.png", {200, {}, Png(16, 4)});
    server.Route("/img/b1.png", {200, {}, Png(4, 4)});
    // The inner quotes are part of the header value and are expected back unchanged in the saved
    // game state.
    ServeDocument(Document(), "\"v1\"");
  }

  std::string Img(const std::string& name) const { return server.url("/img/" + name); }
  // Of the thirteen elements only the first com.a.one and com.b.two are kept. The game's own entry
  // is left out, and the other ten each break one rule: a bad id, three bad links, a repeated id,
  // an image of the wrong type, a missing image, a script as image, a relative second image, and a
  // bare number. The last bad image shows that a refused image2 drops the whole entry, even when
  // its first image is fine.
  std::string Document() const {
    return R"({"promo_feed":[
      {"id":"com.trackway.game","url":"https://store.example/self","image":")" +
           Img("self.png") + R"("},
      {"id":"com.a.one","url":"https://a.example/one","image":")" +
           Img("a1.png") + R"(","image2":")" + Img("a2.png") + R"("},
      {"id":"com.b.two","url":"https://b.example/two","image":")" +
           Img("b1.png") + R"("},
      {"id":"../evil","url":"https://e.example/","image":")" +
           Img("e.png") + R"("},
      {"id":"com.c.plain","url":"http://c.example/","image":")" +
           Img("c.png") + R"("},
      {"id":"com.c.script","url":"javascript:alert","image":")" +
           Img("c.png") + R"("},
      {"id":"com.c.relative","url":"/one","image":")" +
           Img("c.png") + R"("},
      {"id":"com.a.one","url":"https://a.example/again","image":")" +
           Img("a1.png") + R"("},
      {"id":"com.d.kind","url":"https://d.example/","image":7},
      {"id":"com.d.noimage","url":"https://d.example/"},
      {"id":"com.e.script","url":"https://e.example/","image":"javascript:alert"},
      {"id":"com.e.second","url":"https://e.example/2","image":")" +
           Img("b1.png") + R"(","image2":"/relative.png"},
      42
    ]})";
  }
  // Routing /feed again replaces the earlier answer, which is how tests change the document
  // between two starts.
  void ServeDocument(const std::string& doc, const std::string& etag) {
    std::vector<std::pair<std::string, std::string>> headers;
    // An empty etag leaves the header out altogether instead of sending it with an empty value.
    if (!etag.empty()) headers.emplace_back(std::string(promo::kHeaderName), etag);
    server.Route("/feed", {200, headers, doc});
  }

  // Creates a new feed on the current engine. It has to be called again after each RestartEngine,
  // because the feed pointer still refers to the component of the previous start.
  PromoFeed* MakeFeed() {
    auto* go = Create("Feed");
    // The object stays inactive while the component is added, so the address and the timeout are
    // set before the feed can start with them.
    go->SetActive(false);
    feed = go->AddComponent<PromoFeed>();
    feed->Address = server.url("/feed");
    // Half a second keeps the tests with a hanging server short while leaving a loopback answer
    // time to arrive.
    feed->RequestTimeout = 0.5f;
    go->SetActive(true);
    return feed;
  }
  // Starts the feed, waits out its 2 s and the downloads; checks that it is ready the frame after the last
  // image.
  void StartAndBecomeReady() {
    MakeFeed();
    RunSeconds(2.1f);
    // The server answers in real time, independent of the game's clock, so this waits on the wall
    // clock instead of running a fixed number of frames.
    ASSERT_TRUE(RunUntilRealtime([&] { return feed->PendingImages == 0; })) << feed->PendingImages;
    EXPECT_FALSE(feed->Ready);
    RunFrames(1);
    EXPECT_TRUE(feed->Ready);
  }
  // Counts image requests since the test began, whatever the server answered. The rfind call with
  // position 0 is a prefix test, and each match adds one through the bool.
  int ImageGets() const {
    int n = 0;
    for (const auto& r : server.received()) n += r.method == "GET" && r.path.rfind("/img/", 0) == 0;
    return n;
  }
  bool FileExists(const std::string& id, bool second) {
    return std::filesystem::exists(PromoFeed::ImagePath(id, second));
  }

  HttpTestServer server;
  // Not owned: the component belongs to its game object. Null until MakeFeed runs.
  PromoFeed* feed = nullptr;
};

TEST_F(PromoFeedTest, FirstStartDownloadsDocumentAndImagesSecondStartNothing) {
  StartAndBecomeReady();
  ASSERT_TRUE(feed->Entries);
  ASSERT_EQ(feed->Entries->size(), 2u);
  const PromoFeedEntry& one = *(*feed->Entries)[0];
  const PromoFeedEntry& two = *(*feed->Entries)[1];
  EXPECT_EQ(one.Id, "com.a.one");
  EXPECT_EQ(one.Url, "https://a.example/one");
  ASSERT_TRUE(one.Image && one.SecondImage);
  // Width 16 belongs to a2.png (16 by 4), while a1.png is 8 wide, so this proves that image2 and
  // not image ended up in SecondImage.
  EXPECT_EQ(one.SecondImage->width(), 16);
  EXPECT_EQ(two.Id, "com.b.two");
  EXPECT_TRUE(two.Image);
  EXPECT_FALSE(two.SecondImage);
  EXPECT_TRUE(FileExists("com.a.one", false));
  EXPECT_TRUE(FileExists("com.a.one", true));
  EXPECT_TRUE(FileExists("com.b.two", false));
  // The HEAD request asks for the header alone. The GET follows because no saved header matches it
  // yet.
  EXPECT_EQ(server.Count("HEAD", "/feed"), 1);
  EXPECT_EQ(server.Count("GET", "/feed"), 1);
  // The three are a1, a2 and b1, once each, although the dropped entries also name a1.png and
  // b1.png.
  EXPECT_EQ(ImageGets(), 3);  // the game's own entry and the unsafe ones fetch nothing
  EXPECT_EQ(GameState::Load<std::string>(PromoFeed::HeaderKey()), "\"v1\"");
  // Ten is the number of broken elements in Document(); the game's own entry is not needed to
  // reach it.
  EXPECT_GE(log().Count(LogType::Warning, "skipped"), 10);
  EXPECT_TRUE(log().Contains("is not https"));  // the loopback feed address itself

  RestartEngine();
  StartAndBecomeReady();
  EXPECT_EQ(server.Count("HEAD", "/feed"), 2);
  EXPECT_EQ(server.Count("GET", "/feed"), 1);  // unchanged header: no body
  EXPECT_EQ(ImageGets(), 3);                   // images from their files
  ASSERT_EQ(feed->Entries->size(), 2u);
  EXPECT_EQ((*feed->Entries)[0]->SecondImage->width(), 16);

  // A changed header downloads the document again.
  RestartEngine();
  // The body is the same as before and only the header differs, so the second GET can come from
  // nothing but the header comparison.
  ServeDocument(Document(), "\"v2\"");
  StartAndBecomeReady();
  EXPECT_EQ(server.Count("GET", "/feed"), 2);
  EXPECT_EQ(GameState::Load<std::string>(PromoFeed::HeaderKey()), "\"v2\"");
}

TEST_F(PromoFeedTest, BannerShowsTenSecondsAfterTheMapIsEnteredAndOpensItsEntry) {
  Create("Analytics")->AddComponent<AnalyticsEvents>();
  auto* menu = Create("Menu")->AddComponent<MenuScreen>();
  GameObject* bannerObject = Create("Banner");
  auto* banner = bannerObject->AddComponent<PromoBanner>();
  banner->BannerImage = Create("BannerImage")->AddComponent<RawImage>();
  auto* button = Create("BannerButton")->AddComponent<Button>();
  banner->BannerButton = button;
  // The click is bound by method name to the banner, so the press below runs through the button to
  // PromoBanner's OnClick.
  button->onClick().persistentCalls.push_back({banner, "OnClick"});
  banner->BannerObject = Create("BannerContent");
  StartAndBecomeReady();
  EXPECT_FALSE(banner->BannerImage->enabled());
  // While no banner is shown the button refuses the press, so a tap cannot open an entry the
  // player does not see.
  EXPECT_FALSE(button->Press());
  // With the counter at 1, this visit to the map shows the banner. Showing sets it to
  // kCounterAfterShow and leaving the map sets it to kCounterAfterHide, from which the next visit
  // shows a banner again.
  banner->ShowCounter = 1;
  menu->SetMode(MenuScreen::kLevelMapMode);
  // The two runs add up to 9.8 s and then 10.2 s, one on each side of the 10 s delay, with room
  // for frame steps.
  RunSeconds(9.8f);
  EXPECT_FALSE(banner->BannerImage->enabled());
  RunSeconds(0.4f);
  ASSERT_TRUE(banner->BannerImage->enabled());
  EXPECT_TRUE(banner->BannerObject->activeSelf());
  EXPECT_EQ(banner->ShowCounter, promo::kCounterAfterShow);
  ASSERT_TRUE(banner->Current);
  EXPECT_EQ(banner->BannerImage->texture(), banner->Current->SecondImage);

  // Copied before the tap, because Current changes by the second visit and the id is compared with
  // it there. The test does not depend on which entry is chosen first.
  std::string url = banner->Current->Url;
  std::string id = banner->Current->Id;
  ASSERT_TRUE(button->Press());
  ASSERT_EQ(Application::openedURLs().size(), 1u);
  EXPECT_EQ(Application::openedURLs()[0], url);
  EXPECT_TRUE(GameState::SaveExists(PromoFeed::VisitedKey(id)));
  ASSERT_EQ(Analytics::events().size(), 1u);
  EXPECT_EQ(Analytics::ToJsonLine(Analytics::events()[0]),
            R"({"event":"promo_banner_tap","entries":{"link":")" + url + R"("}})");
  auto unvisited = feed->GetUnvisited();
  ASSERT_TRUE(unvisited);
  // Two entries less the one just tapped leave one.
  ASSERT_EQ(unvisited->size(), 1u);
  EXPECT_NE((*unvisited)[0]->Id, id);

  // Leaving the map hides it at once; the next visit shows the other entry after another 10 s.
  menu->SetMode(0);
  RunFrames(1);
  EXPECT_FALSE(banner->BannerImage->enabled());
  EXPECT_EQ(banner->ShowCounter, promo::kCounterAfterHide);
  menu->SetMode(MenuScreen::kLevelMapMode);
  RunSeconds(10.2f);
  ASSERT_TRUE(banner->BannerImage->enabled());
  EXPECT_NE(banner->Current->Id, id);
}

TEST_F(PromoFeedTest, ShowRandomPutsAnImageOnTheDisplayAndItsTapOpensTheEntry) {
  Create("Analytics")->AddComponent<AnalyticsEvents>();
  StartAndBecomeReady();
  feed->Display = Create("Display")->AddComponent<RawImage>();
  GameObject* frame = Create("DisplayFrame");
  // The frame starts hidden, so finding it active later shows that ShowRandom switched it on. The
  // tap must hide it again.
  frame->SetActive(false);
  feed->DisplayObjects = {frame};
  auto* tap = Create("DisplayButton")->AddComponent<Button>();
  tap->onClick().persistentCalls.push_back({feed, "OpenCurrent"});

  ASSERT_TRUE(feed->OnMessage("ShowRandom", {}));
  ASSERT_TRUE(feed->Current);
  // The display uses the entry's first image, whereas the banner uses the second one.
  EXPECT_EQ(feed->Display->texture(), feed->Current->Image);
  EXPECT_TRUE(frame->activeSelf());
  std::string url = feed->Current->Url;
  ASSERT_TRUE(tap->Press());
  EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{url});
  EXPECT_TRUE(GameState::SaveExists(PromoFeed::VisitedKey(feed->Current->Id)));
  EXPECT_FALSE(frame->activeSelf());
  // One event for showing and one for the tap, in that order, both carrying the entry's link.
  ASSERT_EQ(Analytics::events().size(), 2u);
  EXPECT_EQ(Analytics::ToJsonLine(Analytics::events()[0]),
            R"({"event":"promo_display_shown","entries":{"link":")" + url + R"("}})");
  EXPECT_EQ(Analytics::ToJsonLine(Analytics::events()[1]),
            R"({"event":"promo_display_tap","entries":{"link":")" + url + R"("}})");
}

TEST_F(PromoFeedTest, FailedImagesSaveNothingCountDownAndAreRetried) {
  // Three ways to fail: a1 is refused with 404, a2 arrives with status 200 but does not decode,
  // and b1 never answers and runs into RequestTimeout.
  HttpTestServer::Response hang;
  hang.hang = true;
  HttpTestServer::Response flood;
  // 100 shifted left by 20 is 104,857,600 bytes, far more than the small pictures the other routes
  // send.
  flood.streamBytes = 100u << 20;
  server.Route("/img/a1.png", {404, {}, "missing"});
  server.Route("/img/a2.png", {200, {}, "not a png at all"});
  server.Route("/img/b1.png", hang);
  StartAndBecomeReady();  // every failure still counts down
  EXPECT_FALSE(FileExists("com.a.one", false));
  EXPECT_FALSE(FileExists("com.a.one", true));
  EXPECT_FALSE(FileExists("com.b.two", false));
  EXPECT_FALSE((*feed->Entries)[0]->Image);
  // A refused answer is a warning; no answer at all (the hang's timeout) is one info line.
  EXPECT_EQ(log().Count(LogType::Warning, "was not stored"), 2);
  EXPECT_EQ(log().Count(LogType::Log, "could not be downloaded"), 1);

  RestartEngine();
  server.Route("/img/a1.png", {200, {}, Png(8, 8)});
  server.Route("/img/b1.png", flood);
  StartAndBecomeReady();
  EXPECT_TRUE(FileExists("com.a.one", false));   // retried on the next start
  EXPECT_FALSE(FileExists("com.b.two", false));  // over the cap
  // Three requests in each start. None of the images was stored the first time, so the second
  // start asks for all of them again, including a2, whose answer is still no PNG.
  EXPECT_EQ(ImageGets(), 6);
}

// A document of thousands of entries: only the first ones are read, a few image downloads are open at once,
// and one image is decoded and stored per frame.
TEST_F(PromoFeedTest, LargeFeedsAreCutQueuedAndStoredOneImagePerFrame) {
  // Atomic because the handler below may run for several connections at once on the server's side,
  // while the test reads the peak at the end.
  std::atomic<int> open{0};
  std::atomic<int> mostOpen{0};
  const std::string png = Png(4, 4);
  auto slowImage = [&](const HttpTestServer::Received&) {
    int now = ++open;
    // Raises mostOpen to now without a lock. A failed exchange reloads seen, so the loop ends once
    // the value is stored or another request has recorded as much. For example, with now 3 and
    // seen 2 it writes 3; if another request wrote 4 first, seen becomes 4 and nothing is written.
    for (int seen = mostOpen.load(); now > seen && !mostOpen.compare_exchange_weak(seen, now);) {
    }
    // The short delay makes requests overlap; without it each could finish before the next begins,
    // and the peak would say little about the cap.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --open;
    return HttpTestServer::Response{200, {}, png};
  };
  server.Handle("/img/many.png", slowImage);
  server.Handle("/img/many2.png", slowImage);
  constexpr int kEntries = 3000;
  std::string doc = R"({"promo_feed":[)";
  for (int i = 0; i < kEntries; ++i) {
    if (i > 0) doc += ',';
    // Ids differ, as a repeated id would be dropped, but the entries share two image addresses.
    // The request totals below therefore count downloads, not distinct pictures.
    doc += R"({"id":"com.many.)" + std::to_string(i) + R"(","url":"https://m.example/","image":")" +
           Img("many.png") + R"(","image2":")" + Img("many2.png") + R"("})";
  }
  doc += "]}";
  ServeDocument(doc, "\"big\"");

  MakeFeed();
  RunSeconds(2.1f);
  // Counts the decoded images the entries hold, and gives 0 as long as there is no entry list.
  auto storedImages = [&] {
    int n = 0;
    if (feed->Entries)
      for (const auto& e : *feed->Entries) n += (e->Image != nullptr) + (e->SecondImage != nullptr);
    return n;
  };
  // The starting value takes in what was stored during the 2.1 s, so those images are not mistaken
  // for the work of a single frame.
  int stored = storedImages();
  bool atMostOnePerFrame = true;
  bool withinRequestCap = true;
  ASSERT_TRUE(RunUntilRealtime(
      [&] {
        // The condition doubles as the probe: it compares the stored count with that of its
        // previous call and keeps any violation in the flags, so a brief excess is not lost by the
        // time the wait ends.
        int now = storedImages();
        atMostOnePerFrame = atMostOnePerFrame && now - stored <= promo::kImagesStoredPerFrame;
        withinRequestCap = withinRequestCap && feed->ImagesInFlight() <= promo::kMaxImageRequestsInFlight;
        stored = now;
        return feed->PendingImages == 0;
      },
      60.0f))
      << feed->PendingImages;
  ASSERT_TRUE(feed->Entries);
  EXPECT_EQ(feed->Entries->size(), promo::kMaxEntries);
  EXPECT_EQ(stored, static_cast<int>(2 * promo::kMaxEntries));
  EXPECT_TRUE(atMostOnePerFrame);
  EXPECT_TRUE(withinRequestCap);
  // The same cap seen from the server. The peak may stay below it, so this is an upper bound and
  // not an equality.
  EXPECT_LE(mostOpen.load(), promo::kMaxImageRequestsInFlight);
  EXPECT_EQ(server.Count("GET", "/img/many.png") + server.Count("GET", "/img/many2.png"),
            static_cast<int>(2 * promo::kMaxEntries));
  // The cut is reported once for the whole document, not once for each entry left out.
  EXPECT_EQ(log().Count(LogType::Warning, "only the first"), 1);
}

// A header request that fails falls back to the cached document with one info line, and no warning or error
// beyond the plain address's.
TEST_F(PromoFeedTest, AFailedHeaderRequestIsOneInfoLine) {
  server.Handle("/feed", [](const HttpTestServer::Received&) {
    // The redirect leads back to the same address, so following it would only bring the same
    // answer. The feed has to treat it as a failed request.
    HttpTestServer::Response redirect{302, {{"Location", "/feed"}}, ""};
    return redirect;
  });
  MakeFeed();
  RunSeconds(2.1f);
  ASSERT_TRUE(RunUntilRealtime([&] { return log().Contains("header request failed"); }));
  // The extra second gives a repeated log line or a late GET time to appear before the counts are
  // checked.
  RunSeconds(1.0f);
  EXPECT_EQ(log().Count(LogType::Log, "header request failed"), 1);
  // Equal totals mean that every warning is the one about the plain address.
  EXPECT_EQ(log().Count(LogType::Warning), log().Count(LogType::Warning, "is not https"));
  EXPECT_EQ(log().Count(LogType::Error), 0);
  EXPECT_EQ(server.Count("GET", "/feed"), 0);
}

TEST_F(PromoFeedTest, RefusedDocumentsLeaveTheCacheAndTheHeader) {
  StartAndBecomeReady();
  const std::string cached = GameState::Load<std::string>(std::string(promo::kCacheKey));
  // The name labels a failing case in the output. The oversized body is well-formed JSON with a
  // valid empty feed, and its padding alone is kMaxDocumentBytes long, so size is the one reason
  // to refuse it.
  struct Case {
    const char* name;
    std::string body;
  } cases[] = {
      {"not json", "{\"promo_feed\": [ {\"id\": "},
      {"root not an object", "[1, 2]"},
      {"no feed member", "{\"other\": []}"},
      {"feed member not an array", "{\"promo_feed\": {\"id\": 1}}"},
      {"too deep", std::string(600, '[') + std::string(600, ']')},
      {"over the byte cap",
       "{\"promo_feed\": [], \"pad\": \"" + std::string(promo::kMaxDocumentBytes, 'x') + "\"}"},
  };
  // The six cases get "v2" to "v7". Each differs from the saved "v1", so the feed really fetches
  // the bad body instead of stopping at an unchanged header.
  int version = 2;
  for (const Case& c : cases) {
    RestartEngine();
    ServeDocument(c.body, "\"v" + std::to_string(version++) + "\"");
    StartAndBecomeReady();
    EXPECT_EQ(GameState::Load<std::string>(std::string(promo::kCacheKey)), cached) << c.name;
    // The old header must stay with the old document. If the new one were saved, the next start
    // would find it unchanged and keep the cached document without asking for a good one.
    EXPECT_EQ(GameState::Load<std::string>(PromoFeed::HeaderKey()), "\"v1\"") << c.name;
    EXPECT_EQ(feed->Entries->size(), 2u) << c.name;
  }
}

TEST_F(PromoFeedTest, AHeaderIsSavedOnlyWhenTheServerSendsOne) {
  // With no header to compare, the document is still stored, but no header key may be left behind.
  ServeDocument(Document(), "");
  StartAndBecomeReady();
  EXPECT_FALSE(GameState::SaveExists(PromoFeed::HeaderKey()));
  EXPECT_TRUE(GameState::SaveExists(std::string(promo::kCacheKey)));
}

TEST_F(PromoFeedTest, HangingOrFloodingServerIsCutOffAndTheCacheIsUsed) {
  StartAndBecomeReady();
  HttpTestServer::Response hang;
  hang.hang = true;
  server.Route("/feed", hang);
  RestartEngine();
  // Taken after the restart, so the difference covers this start alone.
  int frames = Time::frameCount();
  StartAndBecomeReady();
  EXPECT_GT(Time::frameCount() - frames, 60 + 5);  // the game ran frames while the request waited
  EXPECT_EQ(feed->Entries->size(), 2u);

  HttpTestServer::Response flood;
  flood.streamBytes = 100u << 20;
  // The header differs from the saved "v1", so the feed goes on to the body. That body is cut off,
  // and "v9" must not be saved for a document that never arrived whole.
  flood.headers.emplace_back(std::string(promo::kHeaderName), "\"v9\"");
  server.Route("/feed", flood);
  RestartEngine();
  StartAndBecomeReady();
  EXPECT_EQ(GameState::Load<std::string>(PromoFeed::HeaderKey()), "\"v1\"");
  EXPECT_EQ(feed->Entries->size(), 2u);
}

TEST_F(PromoFeedTest, OfflineSendsNothingAndEmptyArraysNeverBecomeReady) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  MakeFeed();
  // Longer than the feed's own 2 s wait, so a request would have been sent by now if being offline
  // did not prevent it.
  RunSeconds(3.0f);
  EXPECT_TRUE(server.received().empty());
  EXPECT_FALSE(feed->Ready);

  RestartEngine();
  ServeDocument(R"({"promo_feed": []})", "\"e\"");
  MakeFeed();
  RunSeconds(2.1f);
  // An empty list sets PendingImages to the marker kNoEntries and not to 0, the value from which
  // Ready follows one frame later.
  ASSERT_TRUE(RunUntilRealtime([&] { return feed->PendingImages == PromoFeed::kNoEntries; }));
  RunFrames(2);
  EXPECT_FALSE(feed->Ready);
}

// The shipped document: read from the game's resources also with no network at all, its entries and their
// images in place, nothing requested and nothing but info lines logged; a later start reads the stored
// images.
TEST_F(PromoFeedTest, AShippedDocumentIsReadOfflineWithItsShippedImages) {
  for (int start = 0; start < 2; ++start) {
    if (start > 0) RestartEngine();
    // Set in both passes, since each one begins with a newly started engine.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto* go = Create("Feed");
    go->SetActive(false);
    feed = go->AddComponent<PromoFeed>();
    // A resource name in place of a web address makes the feed read the shipped document.
    feed->Address = std::string(promo::kFeedName);
    go->SetActive(true);
    RunSeconds(2.1f);
    ASSERT_TRUE(RunUntilRealtime([&] { return feed->Ready; })) << feed->PendingImages;
    ASSERT_TRUE(feed->Entries);
    ASSERT_EQ(feed->Entries->size(), 2u) << start;
    for (const PromoEntryPtr& entry : *feed->Entries) {
      EXPECT_TRUE(PromoFeed::IsSafeLink(entry->Url)) << entry->Id;
      ASSERT_TRUE(entry->Image && entry->SecondImage) << entry->Id;
      EXPECT_GT(entry->SecondImage->width(), entry->SecondImage->height()) << "a banner is wide";
      // The shipped images are also written to the image files, which the second pass can then
      // read.
      EXPECT_TRUE(FileExists(entry->Id, true)) << entry->Id;
    }
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(log().Count(LogType::Warning), 0) << start;
    EXPECT_EQ(log().Count(LogType::Error), 0) << start;
  }
}

TEST_F(PromoFeedTest, LinkAndIdChecks) {
  for (const char* ok : {"https://a.example/x?y=1", "HTTPS://A.EXAMPLE", "https://a.example:8443/p#f"})
    EXPECT_TRUE(PromoFeed::IsSafeLink(ok)) << ok;
  // Covers other schemes, a missing host, a relative path, a user name before the host, a space, a
  // line break, and backslashes in place of slashes.
  for (const char* bad : {"http://a.example/", "javascript:alert(1)", "https://", "https:///path",
                          "/relative", "https://user@a.example/", "https://a.example/ x",
                          "https://a.example/\n", "file:///etc/passwd", "https:\\\\a.example"})
    EXPECT_FALSE(PromoFeed::IsSafeLink(bad)) << bad;
  // Image addresses follow the link rule; plain http passes only under a plain http feed.
  EXPECT_TRUE(PromoFeed::IsSafeImageAddress("https://i.example/a.png", false));
  // The second argument tells whether the feed itself came over plain http. The same kind of
  // address passes with true in the next check.
  EXPECT_FALSE(PromoFeed::IsSafeImageAddress("http://i.example/a.png", false));
  EXPECT_TRUE(PromoFeed::IsSafeImageAddress("HTTP://127.0.0.1:8080/a.png", true));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/a.png", "http://u@i.example/",
                          "http://i.example/a b.png"})
    EXPECT_FALSE(PromoFeed::IsSafeImageAddress(bad, true)) << bad;
  // A shipped image is an existing PNG file named by a resource path that stays inside the resources.
  EXPECT_TRUE(PromoFeed::IsSafeShippedImage("progress/promo/skyline_icon.png"));
  // In order: a file that does not exist, a name that is no PNG, two paths that climb with "..",
  // an absolute path, two addresses with a scheme, and the empty string.
  for (const char* bad :
       {"progress/promo/missing.png", "promo_feed", "../content/resources/promo_feed.json",
        "progress/../../x.png", "/etc/x.png", "file:///x.png", "https://i.example/a.png", ""})
    EXPECT_FALSE(PromoFeed::IsSafeShippedImage(bad)) << bad;
  for (const char* ok : {"com.a.b", "A-b_c.9"}) EXPECT_TRUE(PromoFeed::IsValidId(ok)) << ok;
  // An id becomes part of an image path and of the visited key, so separators, spaces, non-ASCII
  // letters, the empty id and one a single character over kMaxIdLength are refused.
  for (const std::string& bad :
       {std::string(), std::string("a/b"), std::string("a?tag=x"), std::string("a b"), std::string("ä"),
        std::string(promo::kMaxIdLength + 1, 'a')})
    EXPECT_FALSE(PromoFeed::IsValidId(bad)) << bad;
  // An entry with an unsafe link is neither opened nor marked visited.
  auto entry = std::make_shared<PromoFeedEntry>();
  // The id is valid, so the plain http link is the one thing that can stop OpenEntry. The entry is
  // built by hand, which shows that OpenEntry checks the link itself and does not rely on the
  // feed's parsing.
  entry->Id = "com.x";
  entry->Url = "http://x.example/";
  PromoFeed::OpenEntry(entry);
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_FALSE(GameState::SaveExists(PromoFeed::VisitedKey("com.x")));
}

}  // namespace
}  // namespace trackway
