// Web requests against a real HTTP server on 127.0.0.1: downloads, header requests, form posts, errors,
// timeouts, the byte cap, redirects and local file reads; results arrive on the main thread in a later frame.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/mono_behaviour.h"
#include "platform/net/http_worker.h"
#include "platform/net/net_system.h"
#include "platform/net/web_request.h"
#include "support/http_test_server.h"
#include "support/scene_fixture.h"

namespace trackway {
namespace {

using testing::HttpTestServer;

// Sends a request from a coroutine and notes the frame in which the wait ended.
class Fetcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(Fetcher, MonoBehaviour)
 public:
  std::shared_ptr<WebRequest> request;
  // Minus one means not reached yet; Await takes any doneFrame of 0 or more as finished.
  int sentFrame = -1;
  int doneFrame = -1;
  // Taking the pointer by value lets the coroutine share ownership of the request for as long as
  // it runs. Storing it in the member first lets a test look at the request while it is still
  // under way.
  Coroutine Fetch(std::shared_ptr<WebRequest> r) {
    request = r;
    sentFrame = Time::frameCount();
    // Failure ends the wait as well as success, so doneFrame is also set for refused, timed-out
    // and cut-off requests.
    co_await r->Send();
    doneFrame = Time::frameCount();
  }
};

class NetTest : public testing::SceneFixture {
 protected:
  NetTest() : SceneFixture(kTestContent) { RegisterComponent<Fetcher>(); }

  // Gives each request its own game object, so several can run side by side. StartCoroutine runs
  // Fetch up to its co_await, and therefore f->request can be read as soon as this returns,
  // without running a frame.
  Fetcher* Start(std::shared_ptr<WebRequest> r) {
    auto* f = Create("Fetcher")->AddComponent<Fetcher>();
    f->StartCoroutine(f->Fetch(std::move(r)));
    return f;
  }
  void Await(Fetcher* f, float seconds = 10.0f) {
    // Waits by the real clock, because the answer comes from a real server and not from game time.
    // The assertion leaves only this helper; the calling test goes on after a failure.
    ASSERT_TRUE(RunUntilRealtime([&] { return f->doneFrame >= 0; }, seconds)) << "request did not finish";
  }

  // GoogleTest builds a new fixture for each test, so routes, counts and received requests start
  // out empty. As a member of the derived class it is destroyed before the SceneFixture part.
  HttpTestServer server;
};

TEST_F(NetTest, DownloadCompletesOnALaterFrameWithBodyStatusAndHeaders) {
  server.Route("/doc", {200, {{"ETag", "\"v1\""}, {"X-Feed", "a"}}, "hello"});
  Fetcher* f = Start(WebRequest::Get(server.url("/doc")));
  EXPECT_FALSE(f->request->isDone());  // never synchronously
  Await(f);
  EXPECT_GT(f->doneFrame, f->sentFrame);
  EXPECT_TRUE(f->request->succeeded());
  EXPECT_EQ(f->request->responseCode(), 200);
  EXPECT_EQ(f->request->text(), "hello");
  // Header names are matched without regard to case, while the value comes back as sent, with its
  // quotes.
  EXPECT_EQ(f->request->GetResponseHeader("etag").value_or(""), "\"v1\"");
  EXPECT_EQ(f->request->GetResponseHeader("X-FEED").value_or(""), "a");
  EXPECT_FALSE(f->request->GetResponseHeader("X-Missing"));
}

TEST_F(NetTest, HeaderRequestReadsNoBody) {
  server.Route("/doc", {200, {{"ETag", "\"v2\""}}, "body"});
  Fetcher* f = Start(WebRequest::Create(server.url("/doc"), WebRequest::kHead));
  Await(f);
  EXPECT_TRUE(f->request->succeeded());
  EXPECT_TRUE(f->request->bytes().empty());
  EXPECT_EQ(f->request->GetResponseHeader("ETag").value_or(""), "\"v2\"");
  // Asks the server what arrived, since an empty body alone could also come from a GET whose body
  // was thrown away.
  EXPECT_EQ(server.Count("HEAD", "/doc"), 1);
}

TEST_F(NetTest, FormPostCarriesFieldsAndBinaryData) {
  server.Route("/up", {200, {}, "ok"});
  WebForm form;
  form.AddField("name", "value-1");
  form.AddBinaryData("file", {0x00, 0x01, 0xFF}, "a.bin");
  Fetcher* f = Start(WebRequest::Post(server.url("/up"), std::move(form)));
  Await(f);
  EXPECT_TRUE(f->request->succeeded());
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_NE(got[0].body.find("name=\"name\""), std::string::npos);
  EXPECT_NE(got[0].body.find("value-1"), std::string::npos);
  // The explicit length of 3 is needed: built from the literal alone, the string would end at its
  // leading zero byte, be empty and be found in any body.
  EXPECT_NE(got[0].body.find(std::string("\x00\x01\xFF", 3)), std::string::npos);
}

TEST_F(NetTest, ErrorsAreReportedNotThrown) {
  server.Route("/gone", {404, {}, "no"});
  Fetcher* notFound = Start(WebRequest::Get(server.url("/gone")));
  Fetcher* refused = Start(WebRequest::Get("http://127.0.0.1:1/none"));
  Fetcher* wrongScheme = Start(WebRequest::Get("ftp://127.0.0.1/x"));
  // Web requests refuse the file scheme; local files have their own entry point, ReadLocalFile.
  Fetcher* fileScheme = Start(WebRequest::Get("file:///etc/hostname"));
  Await(notFound);
  Await(refused);
  Await(wrongScheme);
  Await(fileScheme);
  EXPECT_EQ(notFound->request->responseCode(), 404);
  // A 404 is a complete answer, so it sets the response code and leaves error() empty. Code that
  // checks error() alone would take it for a success; succeeded() covers both.
  EXPECT_TRUE(notFound->request->error().empty());
  EXPECT_FALSE(notFound->request->succeeded());
  for (Fetcher* f : {refused, wrongScheme, fileScheme}) {
    EXPECT_FALSE(f->request->error().empty()) << f->request->url();
    EXPECT_FALSE(f->request->succeeded());
    EXPECT_TRUE(f->request->bytes().empty());
  }
}

TEST_F(NetTest, HangingServerIsCutOffByTheTimeoutWhileFramesGoOn) {
  HttpTestServer::Response hang;
  hang.hang = true;
  server.Route("/hang", hang);
  WebRequestLimits limits;
  limits.timeoutMs = 300;
  Fetcher* f = Start(WebRequest::Get(server.url("/hang"), limits));
  int before = Time::frameCount();
  // The 5 seconds lie far above the 300 ms limit, so a request that ignored its timeout would fail
  // here.
  Await(f, 5.0f);
  EXPECT_GT(Time::frameCount() - before, 3);  // frames ran while the request waited
  EXPECT_FALSE(f->request->error().empty());
  EXPECT_FALSE(f->request->succeeded());
}

TEST_F(NetTest, ResponseOverTheByteCapIsCutOffAndKeepsNoBytes) {
  HttpTestServer::Response big;
  // 100 MiB against a cap of 1 MiB, so the transfer has to be stopped on the way. The second route
  // sends 2048 bytes against a cap of 1024.
  big.streamBytes = 100u << 20;
  server.Route("/big", big);
  server.Route("/sized", {200, {}, std::string(2048, 'y')});
  WebRequestLimits limits;
  limits.maxBytes = 1u << 20;
  Fetcher* streamed = Start(WebRequest::Get(server.url("/big"), limits));
  limits.maxBytes = 1024;
  Fetcher* declared = Start(WebRequest::Get(server.url("/sized"), limits));
  Await(streamed);
  Await(declared);
  for (Fetcher* f : {streamed, declared}) {
    EXPECT_NE(f->request->error().find("larger than"), std::string::npos) << f->request->error();
    EXPECT_TRUE(f->request->bytes().empty());
    EXPECT_FALSE(f->request->succeeded());
  }
}

TEST_F(NetTest, RedirectsAreFollowedUpToTheLimit) {
  server.Route("/r0", {302, {{"Location", "/r1"}}, ""});
  server.Route("/r1", {302, {{"Location", "/r2"}}, ""});
  server.Route("/r2", {302, {{"Location", "/end"}}, ""});
  server.Route("/end", {200, {{"X-Last", "yes"}}, "end"});
  WebRequestLimits limits;
  limits.maxRedirects = 3;
  // The way from /r0 over /r1 and /r2 to /end takes three redirects, so a limit of 3 is just
  // enough and a limit of 2 fails.
  Fetcher* ok = Start(WebRequest::Get(server.url("/r0"), limits));
  // The first request has to keep its limit of 3 although the variable changes here.
  limits.maxRedirects = 2;
  Fetcher* tooMany = Start(WebRequest::Get(server.url("/r0"), limits));
  Await(ok);
  Await(tooMany);
  EXPECT_TRUE(ok->request->succeeded());
  EXPECT_EQ(ok->request->text(), "end");
  EXPECT_EQ(ok->request->GetResponseHeader("X-Last").value_or(""), "yes");
  EXPECT_FALSE(ok->request->GetResponseHeader("Location"));  // only the last response's headers
  EXPECT_FALSE(tooMany->request->succeeded());
  EXPECT_FALSE(tooMany->request->error().empty());
}

// A redirect from https never leads to http, however the scheme's letters are written.
TEST(RedirectProtocolTest, AnHttpsAddressInAnyCaseRedirectsOnlyToHttps) {
  for (const char* url : {"https://a.example/", "HTTPS://a.example/", "HttpS://a.example/"})
    EXPECT_STREQ(HttpWorker::RedirectProtocols(url), "https") << url;
  // The last entry starts with the letters of https but has no such scheme, so comparing the first
  // five letters would not be enough.
  for (const char* url : {"http://a.example/", "HTTP://a.example/", "httpsx"})
    EXPECT_STREQ(HttpWorker::RedirectProtocols(url), "http,https") << url;
}

TEST_F(NetTest, LocalFileReadGoesThroughTheWorker) {
  std::string path = dataDir() + "/clip.bin";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the request reads it.
  std::ofstream(path, std::ios::binary) << "abc";
  Fetcher* f = Start(WebRequest::ReadLocalFile(path));
  Fetcher* missing = Start(WebRequest::ReadLocalFile(dataDir() + "/none.bin"));
  Await(f);
  Await(missing);
  EXPECT_EQ(f->request->text(), "abc");
  EXPECT_TRUE(f->request->error().empty());
  EXPECT_FALSE(missing->request->error().empty());
}

TEST_F(NetTest, EngineShutdownWithARequestInFlightEndsCleanly) {
  HttpTestServer::Response hang;
  hang.hang = true;
  server.Route("/hang", hang);
  Start(WebRequest::Get(server.url("/hang")));
  RunFrames(2);
  // Makes sure the request really is still open, as the restart would otherwise prove nothing.
  EXPECT_EQ(NetSystem::Of(&engine())->inFlight(), 1u);
  RestartEngine();  // joins the worker; the request's coroutine is gone with its engine
  SUCCEED();
}

}  // namespace
}  // namespace trackway
