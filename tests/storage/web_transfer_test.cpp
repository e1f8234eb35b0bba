// Web transfer against a record endpoint on the loopback interface.
#include "storage/save_kit_web.h"
#include "support/record_endpoint.h"
#include "support/storage_fixture.h"

namespace trackway::testing {
namespace {

// Has no behaviour of its own; it exists because a coroutine needs a component to run on.
class Host : public MonoBehaviour {
  TRACKWAY_COMPONENT(Host, MonoBehaviour)
};

class WebTransferTest : public StorageFixture {
 protected:
  // Registers the same user and password with the endpoint that the settings carry, so a request
  // succeeds unless a test changes one side.
  WebTransferTest() {
    endpoint.AddUser("ana", "s3cret");
    host = Create("Host")->AddComponent<Host>();
    settings.WebUsername = "ana";
    settings.WebPassword = "s3cret";
    settings.WebFilename = "slot1";
    settings.WebAllowPlainHttp = true;  // the endpoint speaks plain http on 127.0.0.1
  }
  // The parameters are appended to the address as they are, so they must bring their own "?".
  // Tests change the settings before calling this.
  std::shared_ptr<SaveKitWeb> Web(const std::string& parameters = "") {
    return SaveKitWeb::Create(endpoint.url() + parameters, settings);
  }
  // Runs the request to its end (real time: the request goes through the network worker).
  void Run(Coroutine request) {
    CoroutineHandle h = host->StartCoroutine(std::move(request));
    // A failed assertion here returns from Run only; the calling test goes on with its next line.
    ASSERT_TRUE(RunUntilRealtime([&] { return h->done; })) << "the request did not finish";
  }

  RecordEndpoint endpoint;
  Host* host = nullptr;
  SaveKitSettings settings;
};

TEST_F(WebTransferTest, UploadDownloadQueryAndDeleteOfRecordImages) {
  auto up = Web("?tag=best");
  Run(up->Upload(42));
  EXPECT_TRUE(up->IsDone);
  EXPECT_FALSE(up->IsError) << up->Error;
  Run(Web("?tag=name")->Upload(std::string("Ana")));
  Run(Web("?tag=path")->Upload(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));

  // The form as the endpoint received it: the digest of the password, never the password itself.
  const auto form = endpoint.forms().front();
  EXPECT_EQ(form.at("filename"), "slot1");
  EXPECT_EQ(form.at("tag"), "best");
  EXPECT_EQ(form.at("webuser"), "ana");
  EXPECT_EQ(form.at("password"), SaveKitWeb::PasswordDigest("s3cret"));
  // The line above has PasswordDigest on its expected side, so it would pass even if that function
  // returned its input. The length and the lower-case hexadecimal digits rule that out.
  EXPECT_EQ(form.at("password").size(), 32u);
  EXPECT_EQ(form.at("password").find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(form.at("action"), "upload");

  auto one = Web("?tag=best");
  Run(one->Download());
  // A tag in the address makes the form select one record; without a tag, as below, the selector
  // is "file".
  EXPECT_EQ(endpoint.forms().back().at("selector"), "tag");
  EXPECT_EQ(one->Load<int32_t>("best"), 42);

  // The whole file: every tag's image together, read like a local image.
  auto all = Web();
  Run(all->Download());
  EXPECT_EQ(endpoint.forms().back().at("selector"), "file");
  EXPECT_EQ(all->Load<std::string>("name"), "Ana");
  EXPECT_EQ(all->LoadArray<Vector3>("path")[1], Vector3(4, 5, 6));
  all->SaveToFile("copy.dat");
  // The download is saved as a local file with its tags intact, so a single record can be picked
  // from it by the usual identifier.
  EXPECT_EQ(SaveKit::Load<int32_t>("copy.dat?tag=best"), 42);

  auto query = Web();
  Run(query->Query());
  EXPECT_EQ(query->Lines(), (std::vector<std::string>{"best", "name", "path"}));

  auto remove = Web("?tag=name");
  Run(remove->Delete());
  EXPECT_FALSE(remove->IsError);
  // The deleted record reads back as empty text, while its neighbour in the same file must
  // survive.
  EXPECT_EQ(endpoint.Stored("ana", "slot1", "name"), "");
  EXPECT_NE(endpoint.Stored("ana", "slot1", "best"), "");

  // Every request went to the address without its parameters.
  for (const auto& r : endpoint.received()) EXPECT_EQ(r.path, RecordEndpoint::kPath);
}

TEST_F(WebTransferTest, EncryptedRecordsAndRawImagesComeBackWithTheSameSettings) {
  settings.Encrypt = true;
  settings.Password = "local key";
  Run(Web("?tag=score")->Upload(7.5f));
  EXPECT_EQ(endpoint.Stored("ana", "slot1", "score").find("7.5"), std::string::npos);
  auto down = Web("?tag=score");
  Run(down->Download());
  EXPECT_EQ(down->Load<float>("score"), 7.5f);

  settings.Encrypt = false;
  Texture2D picture(2, 2);
  picture.Fill(Color32(0, 255, 0, 255));
  Run(Web("?tag=pic")->UploadImage(&picture));
  auto image = Web("?tag=pic");
  Run(image->Download());
  // Fill gave all four pixels one colour, so a single pixel is enough to compare.
  EXPECT_EQ(image->Image()->GetPixel32(1, 1), Color32(0, 255, 0, 255));

  SaveKit::SaveRaw(std::string("line one\nline two\n\n"), "notes.txt");
  Run(Web("?tag=notes")->UploadFile("notes.txt"));
  auto notes = Web("?tag=notes");
  Run(notes->Download());
  // The text ends in two line breaks, yet only two lines come back: the empty ones at the end are
  // left out.
  EXPECT_EQ(notes->Lines(), (std::vector<std::string>{"line one", "line two"}));
  notes->AppendToFile("notes.txt");
  // The file still holds its 19 bytes, and appending the same 19 downloaded bytes makes 38. This
  // also shows that the blank line missing from Lines() is kept in the raw answer.
  EXPECT_EQ(SaveKit::LoadRaw("notes.txt").size(), 2 * std::string("line one\nline two\n\n").size());
}

TEST_F(WebTransferTest, ServerCodesAndTransportErrorsAreFailures) {
  // Runs over the table itself, so a code added there is tested as well.
  for (const auto& code : storage_config::web::kServerCodes) {
    endpoint.ForceAnswer(std::string(code.code));
    auto web = Web("?tag=x");
    Run(web->Download());
    EXPECT_TRUE(web->IsError) << code.code;
    EXPECT_EQ(web->ErrorCode, code.code);
    EXPECT_EQ(web->Error, code.message);
  }
  // Answers of another length, or two characters that are no code, are successes.
  for (const char* answer : {"E", "E12", "OK", "e1"}) {
    endpoint.ForceAnswer(answer);
    auto web = Web("?tag=x");
    Run(web->Query());
    EXPECT_FALSE(web->IsError) << answer;
  }
  endpoint.ForceAnswer("");

  // The user name stays the registered one, so only the password can cause the refusal.
  settings.WebPassword = "wrong";
  auto refused = Web("?tag=x");
  Run(refused->Upload(1));
  EXPECT_EQ(refused->ErrorCode, "E2");

  // Nothing listens on the closed port: a transport failure with the transport code.
  HttpTestServer* closed = new HttpTestServer();
  // The address is taken while the server is alive, because its port is chosen by the system;
  // deleting the server then closes that port.
  const std::string deadUrl = closed->url("/gone");
  delete closed;
  auto dead = SaveKitWeb::Create(deadUrl, settings);
  Run(dead->Download());
  EXPECT_TRUE(dead->IsError);
  EXPECT_EQ(dead->ErrorCode, storage_config::web::kTransportErrorCode);
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with the prefix.
  EXPECT_EQ(dead->Error.rfind(storage_config::web::kTransportErrorPrefix, 0), 0u);
}

TEST_F(WebTransferTest, EachRequestReportsItsOwnAnswerWhenTwoAreInFlight) {
  auto web = Web("?tag=a");
  Run(web->Upload(1));
  // Answers are held back so that the two requests really overlap. Waiting for the first to arrive
  // before starting the second fixes their order.
  endpoint.Hold();
  CoroutineHandle first = host->StartCoroutine(web->Download());
  ASSERT_TRUE(RunUntilRealtime([&] { return endpoint.waiting() == 1; }));
  endpoint.ForceAnswer("E5");
  CoroutineHandle second = host->StartCoroutine(web->Delete());
  // Reusing an object with a request in flight logs one error but does not stop the second
  // request, which still reaches the endpoint below.
  EXPECT_EQ(log().Count(LogType::Error, "still in flight"), 1);
  ASSERT_TRUE(RunUntilRealtime([&] { return endpoint.waiting() == 2; }));
  endpoint.Release();
  ASSERT_TRUE(RunUntilRealtime([&] { return first->done && second->done; }));
  // Both ended with the code the endpoint forced; the object's request is the second one.
  EXPECT_EQ(web->ErrorCode, "E5");
  // The two bytes are the text "E5" itself.
  EXPECT_EQ(web->Request->bytes().size(), 2u);
  EXPECT_TRUE(web->IsDone);
}

TEST_F(WebTransferTest, CredentialsAreRequiredAndStayOffPlainHttpAndOutOfTheLog) {
  // Before a request has been started there is no answer to read, so both calls throw instead of
  // giving empty data.
  EXPECT_THROW(Web()->Bytes(), SaveKitNullReferenceException);
  EXPECT_THROW(Web()->AppendToFile("x.dat"), SaveKitNullReferenceException);

  SaveKitSettings none;
  // Plain http is allowed here so that the missing user and password are the only reason left to
  // fail.
  none.WebAllowPlainHttp = true;
  auto anonymous = SaveKitWeb::Create(endpoint.url(), none);
  Run(anonymous->Download());
  EXPECT_TRUE(anonymous->IsError);
  EXPECT_EQ(anonymous->ErrorCode, storage_config::web::kMissingCredentialsCode);
  // A null request shows that the failure was decided before anything was sent.
  EXPECT_EQ(anonymous->Request, nullptr);

  settings.WebAllowPlainHttp = false;
  auto plain = Web("?tag=x&webpass=other");
  Run(plain->Upload(3));
  EXPECT_EQ(plain->ErrorCode, storage_config::web::kInsecureTransportCode);
  EXPECT_EQ(plain->Request, nullptr);
  // Covers the anonymous attempt above as well: neither reached the endpoint.
  EXPECT_TRUE(endpoint.received().empty());

  // A password given in the identifier is used in the form, not sent in the address.
  settings.WebAllowPlainHttp = true;
  // This password would be refused, so success proves that the one in the identifier takes
  // precedence over the settings.
  settings.WebPassword = "unused";
  auto fromIdentifier = Web("?tag=x&webpass=s3cret");
  Run(fromIdentifier->Upload(3));
  EXPECT_FALSE(fromIdentifier->IsError) << fromIdentifier->Error;
  EXPECT_EQ(endpoint.received().back().path.find("s3cret"), std::string::npos);
  EXPECT_FALSE(log().Contains("s3cret"));
  // The digest is what the form carries as the password, so it must stay out of the log just like
  // the plain text.
  EXPECT_FALSE(log().Contains(SaveKitWeb::PasswordDigest("s3cret")));
}

TEST_F(WebTransferTest, EmptyAnswersWarnAndKeepAFileOnlyOnceTheNewOneIsWritten) {
  endpoint.ForceAnswer("");
  auto web = Web("?tag=x");
  Run(web->Query());  // the query of an unknown file lists nothing
  EXPECT_TRUE(web->LoadRaw().empty());
  // An empty answer still yields a picture, one pixel wide, so callers get an object rather than
  // null.
  EXPECT_EQ(web->Image()->width(), 1);
  // One error for each of the two reads above, the raw bytes and the image.
  EXPECT_EQ(log().Count(LogType::Error, "answer is empty"), 2);

  SaveKit::Save(5, "kept.dat?tag=a");
  // The same file name is used in two locations: 5 is stored at the default one, and the
  // downloaded 9 goes to PlayerPrefs.
  SaveKitSettings elsewhere;
  elsewhere.Location = SaveKitLocation::PlayerPrefs;
  Run(Web("?tag=a")->Upload(9));
  auto down = Web("?tag=a");
  Run(down->Download());
  down->SaveToFile("kept.dat", elsewhere);
  EXPECT_EQ(SaveKit::Load<int32_t>("kept.dat?tag=a"), 5);  // the file at the default location stays
  EXPECT_EQ(SaveKit::Load<int32_t>("kept.dat?tag=a", elsewhere), 9);
}

}  // namespace
}  // namespace trackway::testing
