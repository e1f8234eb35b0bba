/*
 * Renews a cached JSON document, turns it into entries and fills in their images, driven by
 * Update. The start timer launches one coroutine that first tries to refresh the cache and then
 * reads whatever the cache holds, so a failed refresh and a successful one meet in the same
 * reading step. Missing images pass through two queues, one of waiting requests and one of
 * downloaded bytes. PendingImages ties the stages together: it counts unfinished images, holds
 * negative codes when no entries were read, and lets Ready turn true only at zero. ShowRandom has
 * to pick an entry before OpenCurrent can open one.
 */
#include "progress/promo_feed.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/net/web_request.h"
#include "platform/storage/resources.h"
#include "platform/text/ascii_case.h"
#include "progress/analytics_events.h"
#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "progress/progress_save.h"
#include "storage/save_kit.h"

namespace trackway {

namespace promo = progress_config::promo;
namespace msg = progress_config::msg;
namespace events = progress_config::analytics;

namespace {

std::string Str(std::string_view s) { return std::string(s); }

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  // The format is a run-time string, so a placeholder that does not fit its argument is not caught
  // at compile time; fmt throws format_error when the line runs.
  return fmt::vformat(format, fmt::make_format_args(args...));
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& go : objects)
    if (go) go->SetActive(active);
}

// A string member of an element, or none when absent or of another kind.
const std::string* StringMember(const JsonDictionary& element, std::string_view name) {
  // The pointer refers into the parsed document and lives only as long as it does, which is why
  // ReadEntries copies the strings into its entries and jobs.
  const JsonValue* v = element.Find(name);
  return v && v->isString() ? &v->AsString() : nullptr;
}

// Only the existence of the key counts: GetUnvisited never loads the value, so saving false here
// would mark the entry as visited too.
void MarkVisited(const PromoFeedEntry& entry) { ProgressSave::Save(true, PromoFeed::VisitedKey(entry.Id)); }

}  // namespace

void PromoFeed::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Display", Display);
  f("DisplayObjects", DisplayObjects);
  f("Address", Address);
  f("RequestTimeout", RequestTimeout);
}

// ---- names and checks ----

std::string PromoFeed::FeedAddress() {
  return Format(promo::kAddressFormat, promo::kAddressScheme, promo::kAddressHost, promo::kFeedName,
                promo::kAddressSuffix);
}

std::string PromoFeed::HeaderKey() {
  return Format(promo::kTwoPartKeyFormat, promo::kHeaderName, promo::kFeedName);
}

std::string PromoFeed::VisitedKey(const std::string& id) { return Str(promo::kVisitedPrefix) + id; }

std::string PromoFeed::ImagePath(const std::string& id, bool second) {
  return Application::persistentDataPath() + Str(promo::kPathSeparator) + id +
         Str(second ? promo::kSecondImageSuffix : promo::kImageSuffix);
}

bool PromoFeed::IsSafeLink(const std::string& url) { return IsSafeAddress(url, "https://"); }

bool PromoFeed::IsSafeImageAddress(const std::string& url, bool plainFeed) {
  return IsSafeLink(url) || (plainFeed && IsSafeAddress(url, "http://"));
}

bool PromoFeed::IsSafeAddress(const std::string& url, std::string_view scheme) {
  if (!StartsWithIgnoreCase(url, scheme)) return false;
  std::string rest = url.substr(scheme.size());
  size_t hostEnd = rest.find_first_of("/?#");
  std::string host = rest.substr(0, hostEnd);
  if (host.empty() || host.find('@') != std::string::npos) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes above 0x7F could be negative where char is signed and would be
    // refused as control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '\\';
  });
}

bool PromoFeed::IsShippedAddress(const std::string& address) {
  return !address.empty() && address.find(promo::kSchemeMark) == std::string::npos;
}

bool PromoFeed::IsSafeShippedImage(const std::string& path) {
  const std::string_view extension = promo::kShippedImageExtension;
  // The path must be longer than the extension, so a bare extension is no file name; the
  // comparison is exact, so the extension in other letter case is refused.
  if (!IsShippedAddress(path) || path.size() <= extension.size() ||
      path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  return Resources::Locate(path).has_value();
}

// The id becomes part of an image's file name and of the visited key, so no slash or other
// separator may get through. The ASCII ranges are spelled out, which keeps the result independent
// of the locale.
bool PromoFeed::IsValidId(const std::string& id) {
  if (id.empty() || id.size() > promo::kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

std::string PromoFeed::ShapeError(const JsonValue& root) {
  const JsonDictionary* dict = root.TryGetDictionary();
  if (!dict) return "the root is not an object";
  const JsonValue* member = dict->Find(promo::kFeedName);
  if (!member) return Format("the root has no member {}", promo::kFeedName);
  // A null member passes as a valid shape; ReadEntries then treats it like an empty list. A
  // missing member does not pass, and ReadEntries relies on that when it dereferences the lookup.
  if (!member->isNull() && !member->isList())
    return Format("the member {} is not an array", promo::kFeedName);
  return {};
}

int PromoFeed::RequestTimeoutMs() const {
  // Zero and negative settings both fall back to the configured timeout; a setting of 2.5 gives
  // 2500 ms.
  float seconds = RequestTimeout > 0.0f ? RequestTimeout : promo::kRequestTimeout;
  return Mathf::RoundToInt(seconds * 1000.0f);
}

// ---- life cycle ----

void PromoFeed::Start() {
  instance_ = this;
  Ready = false;
  SetAllActive(DisplayObjects, false);
  const std::string cacheKey = Str(promo::kCacheKey);
  // The shipped copy only seeds an empty cache, so a document downloaded in an earlier run is not
  // overwritten. It gives DownloadRoutine something to read when the first refresh fails.
  if (!ProgressSave::Exists(cacheKey)) {
    TextAsset* shipped = Resources::Load<TextAsset>(Str(promo::kFeedName));
    if (shipped && !shipped->text().empty()) ProgressSave::Save(shipped->text(), cacheKey);
  }
  // A shipped document is read from the disk, with or without a network.
  if (IsShippedAddress(AddressInUse()) ||
      Application::internetReachability() != NetworkReachability::NotReachable)
    StartTimer = promo::kStartDelay;
}

// The timer is left at zero when Start found a web address and no network; PendingImages then
// stays at kNoDocumentRead and Ready stays false. The readiness test comes before the image work,
// so an image finished in this call counts from the next frame on.
void PromoFeed::Update() {
  if (StartTimer > 0.0f) {
    StartTimer -= Time::deltaTime();
    if (StartTimer <= 0.0f) {
      try {
        StartCoroutine(DownloadRoutine());
      } catch (const std::exception& e) {
        Debug::LogError(Format(msg::kFeedStartFailed, e.what()));
        PendingImages = kNoDocumentRead;
        Ready = false;
      }
    }
  } else if (!Ready && PendingImages == 0) {
    Ready = true;
  }
  StartQueuedImages();
  for (int i = 0; i < promo::kImagesStoredPerFrame && !downloadedImages_.empty(); ++i) {
    StoreImage(downloadedImages_.front());
    // The pop has to follow StoreImage, which works on a reference to the front element.
    // StoreImage catches decoding and saving errors itself, so a bad image is still counted as
    // finished.
    downloadedImages_.pop_front();
    FinishPendingImage();
  }
}

// ---- the download ----

std::string PromoFeed::AddressInUse() const { return Address.empty() ? FeedAddress() : Address; }

std::shared_ptr<WebRequest> PromoFeed::Fetch(const std::string& address, bool shipped,
                                             const WebRequestLimits& limits) {
  if (!shipped) return WebRequest::Get(address, limits);
  std::optional<std::string> file = Resources::Locate(address);
  // With the error code overload, a path that cannot be made absolute is not thrown as a
  // filesystem error. A file that is not found goes on as an empty path, and callers look at the
  // request's result.
  std::error_code error;
  std::string path = file ? std::filesystem::absolute(*file, error).string() : std::string();
  return WebRequest::ReadLocalFile(path, limits);
}

void PromoFeed::CacheChecked(const std::string& text, const std::optional<std::string>& watched) {
  JsonParseResult parsed = JsonCodec::TryDeserialize(text);
  std::string shape = parsed.ok() ? ShapeError(parsed.value) : parsed.error;
  if (!shape.empty()) {
    Debug::LogWarning(Format(msg::kFeedDocumentRefused, shape));
    return;
  }
  // The document is saved before its header value, and a refused one saves neither. The stored
  // header therefore still belongs to the older document, and the next start sees a difference and
  // tries the download again.
  ProgressSave::Save(text, Str(promo::kCacheKey));
  if (watched) ProgressSave::Save(*watched, HeaderKey());
}

Coroutine PromoFeed::RefreshFromShipped(std::string address, WebRequestLimits limits) {
  if (!Resources::Locate(address)) {
    Debug::Log(Format(msg::kFeedShippedMissing, address));
    co_return;
  }
  auto read = Fetch(address, true, limits);
  co_await read->Send();
  if (read->succeeded())
    CacheChecked(read->text(), std::nullopt);
  else
    Debug::Log(Format(msg::kFeedDocumentUnreachable, read->error()));
}

// The address and limits are taken by value because a coroutine does not copy what a reference
// parameter refers to, and these are used after suspension points.
Coroutine PromoFeed::RefreshFromServer(std::string address, WebRequestLimits limits) {
  if (!StartsWithIgnoreCase(address, "https:")) Debug::LogWarning(Format(msg::kFeedPlainAddress, address));
  const std::string headerKey = HeaderKey();
  auto head = WebRequest::Create(address, Str(promo::kHeaderMethod), limits);
  co_await head->Send();
  std::optional<std::string> watched = head->GetResponseHeader(Str(promo::kHeaderName));
  if (!head->error().empty() || !head->isDone() || head->responseHeaders().empty()) {
    // No answer: the cached document is used.
    std::string reason = head->error();
    if (reason.empty())
      reason = head->isDone() ? std::string("no headers in the answer") : std::string("no answer");
    Debug::Log(Format(msg::kFeedHeaderFailed, reason));
    co_return;
  }
  // Skipping the download needs a header in the answer, a stored one and equality of the two. A
  // server that leaves the header out therefore causes a full download at each refresh.
  if (watched && ProgressSave::Exists(headerKey) && ProgressSave::Load<std::string>(headerKey) == *watched)
    co_return;  // the cached document is current
  auto body = Fetch(address, false, limits);
  co_await body->Send();
  if (!body->error().empty())
    Debug::Log(Format(msg::kFeedDocumentUnreachable, body->error()));
  else if (!body->succeeded())
    Debug::LogWarning(Format(msg::kFeedDocumentRefused, Format("status {}", body->responseCode())));
  else
    CacheChecked(body->text(), watched);
}

Coroutine PromoFeed::DownloadRoutine() {
  const std::string address = AddressInUse();
  const bool shipped = IsShippedAddress(address);
  WebRequestLimits limits;
  limits.timeoutMs = RequestTimeoutMs();
  limits.maxBytes = promo::kMaxDocumentBytes;
  if (shipped)
    co_await StartCoroutine(RefreshFromShipped(address, limits));
  else
    co_await StartCoroutine(RefreshFromServer(address, limits));

  const std::string cacheKey = Str(promo::kCacheKey);
  if (!ProgressSave::Exists(cacheKey)) {
    Debug::LogError(Format(msg::kFeedCacheUnreadable, "nothing is cached"));
    co_return;
  }
  std::string text = ProgressSave::Load<std::string>(cacheKey);
  if (!text.empty()) {
    // The cache is checked again although CacheChecked vets what it saves, because Start stores
    // the shipped text unchecked. Returning here leaves PendingImages at kNoDocumentRead, so the
    // feed does not become ready.
    JsonParseResult parsed = JsonCodec::TryDeserialize(text);
    std::string shape = parsed.ok() ? ShapeError(parsed.value) : parsed.error;
    if (!shape.empty()) {
      Debug::LogError(Format(msg::kFeedCacheUnreadable, shape));
      co_return;
    }
    ReadEntries(parsed.value);
  }
  // The code is still kNoDocumentRead when the cached text was empty, no element was accepted or
  // all needed images were already on disk. Zero then lets Update set Ready; a running count or
  // kNoEntries is left alone.
  if (PendingImages == kNoDocumentRead) PendingImages = 0;
}

void PromoFeed::ReadEntries(const JsonValue& root) {
  const JsonValue& member = *root.AsDictionary().Find(promo::kFeedName);
  const JsonList* list = member.TryGetList();
  if (!list || list->empty()) {
    // DownloadRoutine turns only kNoDocumentRead into zero, so this separate code keeps a feed
    // with a null or empty list from becoming ready.
    PendingImages = kNoEntries;
    Ready = false;
    return;
  }
  Entries.emplace();
  std::set<std::string> seen;
  const bool shippedFeed = IsShippedAddress(AddressInUse());
  const bool plainFeed = !shippedFeed && !StartsWithIgnoreCase(AddressInUse(), "https:");
  // The images are fetched by the game itself: a shipped PNG file passes under any feed; a web address
  // passes the link rule before any request, and never under a shipped document.
  auto safeImage = [&](const std::string& address) {
    return IsSafeShippedImage(address) || (!shippedFeed && IsSafeImageAddress(address, plainFeed));
  };
  const std::string own = Application::bundleIdentifier();
  if (list->size() > promo::kMaxEntries)
    Debug::LogWarning(Format(msg::kFeedEntriesCut, list->size(), promo::kMaxEntries));
  // The cap applies to list positions, not to accepted entries: skipped elements use up places as
  // well.
  for (size_t index = 0; index < list->size() && index < promo::kMaxEntries; ++index) {
    const JsonValue& element = (*list)[index];
    const JsonDictionary* dict = element.TryGetDictionary();
    const std::string* id = dict ? StringMember(*dict, promo::kIdMember) : nullptr;
    const std::string* url = dict ? StringMember(*dict, promo::kLinkMember) : nullptr;
    const std::string* image = dict ? StringMember(*dict, promo::kImageMember) : nullptr;
    const JsonValue* secondMember = dict ? dict->Find(promo::kSecondImageMember) : nullptr;
    const std::string* second = dict ? StringMember(*dict, promo::kSecondImageMember) : nullptr;
    std::string name = id ? *id : std::string("?");
    auto skip = [&](const char* why) { Debug::LogWarning(Format(msg::kFeedEntrySkipped, name, why)); };
    // The second image may be absent, but a member that is present and not a string makes the
    // whole element malformed.
    if (!dict || !id || !url || !image || (secondMember && !second)) {
      skip("malformed element");
      continue;
    }
    // The running application's own entry is dropped without a log line, since it is an expected
    // element and not an error.
    if (*id == own) continue;
    if (!IsValidId(*id)) {
      skip("the id is not allowed");
      continue;
    }
    if (!IsSafeLink(*url)) {
      skip("the link is not an absolute https address");
      continue;
    }
    if (!safeImage(*image) || (second && !safeImage(*second))) {
      skip(shippedFeed ? "an image is not a shipped PNG file"
                       : "an image address is not an absolute https address");
      continue;
    }
    // The id is recorded only after the other checks, so a rejected element does not block a later
    // valid one with the same id. Among valid ones the first wins.
    if (!seen.insert(*id).second) {
      skip("duplicate id");
      continue;
    }
    auto entry = std::make_shared<PromoFeedEntry>();
    entry->Id = *id;
    entry->Url = *url;
    // The stored file is looked up by id and image slot, not by address, so a new image address
    // under a known id does not start a download while the old file still loads.
    if (!TakeStoredImage(*entry, false)) {
      CountPendingImage();
      queuedImages_.push_back({*image, *id, false});
    }
    if (second && !TakeStoredImage(*entry, true)) {
      CountPendingImage();
      queuedImages_.push_back({*second, *id, true});
    }
    Entries->push_back(std::move(entry));
  }
}

bool PromoFeed::TakeStoredImage(PromoFeedEntry& entry, bool second) {
  const std::string path = ImagePath(entry.Id, second);
  if (!SaveKit::Exists(path)) return false;
  try {
    (second ? entry.SecondImage : entry.Image) = SaveKit::LoadImage(path);
    return true;
  } catch (const std::exception& e) {
    // A damaged file is downloaded again.
    Debug::LogWarning(Format(msg::kFeedImageFailed, entry.Id, e.what()));
    return false;
  }
}

void PromoFeed::CountPendingImage() {
  // The first image replaces the code -1 by 1 instead of adding to it, so three missing images
  // count 1, 2, 3.
  PendingImages = PendingImages == kNoDocumentRead ? 1 : PendingImages + 1;
}

void PromoFeed::FinishPendingImage() {
  // The guard keeps the negative codes from being counted down.
  if (PendingImages > 0) --PendingImages;
}

void PromoFeed::StartQueuedImages() {
  while (imagesInFlight_ < promo::kMaxImageRequestsInFlight && !queuedImages_.empty()) {
    ImageJob job = std::move(queuedImages_.front());
    queuedImages_.pop_front();
    ++imagesInFlight_;
    StartCoroutine(ImageRoutine(std::move(job)));
  }
}

Coroutine PromoFeed::ImageRoutine(ImageJob job) {
  WebRequestLimits limits;
  limits.timeoutMs = RequestTimeoutMs();
  limits.maxBytes = promo::kMaxImageBytes;
  auto request = Fetch(job.url, IsShippedAddress(job.url), limits);
  co_await request->Send();
  // The slot is freed for success and failure alike, and the next Update can start a waiting job.
  // A successful image stays in PendingImages until Update has stored it; a failed one is finished
  // below, so it cannot hold up Ready.
  --imagesInFlight_;
  if (request->succeeded()) {
    downloadedImages_.push_back({std::move(job), request->bytes()});
    co_return;
  }
  if (!request->error().empty())
    Debug::Log(Format(msg::kFeedImageUnreachable, job.id, request->error()));
  else
    Debug::LogWarning(Format(msg::kFeedImageFailed, job.id, Format("status {}", request->responseCode())));
  FinishPendingImage();
}

void PromoFeed::StoreImage(const DownloadedImage& image) {
  const ImageJob& job = image.job;
  try {
    TexturePtr texture = SaveKit::ImageFromBytes(image.bytes);
    SaveKit::SaveImage(*texture, ImagePath(job.id, job.second));
    if (Entries) {
      // The entry is searched by id because ShowRandom may have replaced the list since the
      // download began. If it is gone, the image is still kept in its file for a later run.
      auto it = std::find_if(Entries->begin(), Entries->end(),
                             [&](const PromoEntryPtr& e) { return e->Id == job.id; });
      if (it != Entries->end()) (job.second ? (*it)->SecondImage : (*it)->Image) = texture;
    }
  } catch (const std::exception& e) {
    Debug::LogWarning(Format(msg::kFeedImageFailed, job.id, e.what()));
  }
}

// ---- opening and showing ----

bool PromoFeed::OnMessage(const std::string& name, const std::any& arg) {
  if (name == "OpenCurrent")
    OpenCurrent();
  else if (name == "ShowRandom")
    ShowRandom();
  else
    return Super::OnMessage(name, arg);
  return true;
}

void PromoFeed::OpenCurrent() {
  // The link is tested again at the moment of opening, since Current and its fields are public and
  // may have been set without passing ReadEntries.
  if (!Current || !IsSafeLink(Current->Url)) return;
  Application::OpenURL(Current->Url);
  MarkVisited(*Current);
  AnalyticsEvents::SendLink(events::kPromoDisplayTapEvent, Current->Url);
  SetAllActive(DisplayObjects, false);
}

void PromoFeed::OpenEntry(const PromoEntryPtr& entry) {
  if (!entry || !IsSafeLink(entry->Url)) return;
  Application::OpenURL(entry->Url);
  MarkVisited(*entry);
  AnalyticsEvents::SendLink(events::kPromoBannerTapEvent, entry->Url);
}

// None means there is nothing to choose from, while an empty list means that all entries have been
// visited.
std::optional<std::vector<PromoEntryPtr>> PromoFeed::GetUnvisited() const {
  if (!Entries || Entries->empty()) return std::nullopt;
  std::vector<PromoEntryPtr> out;
  for (const auto& e : *Entries)
    if (!ProgressSave::Exists(VisitedKey(e->Id))) out.push_back(e);
  return out;
}

bool PromoFeed::ShowRandom() {
  auto unvisited = GetUnvisited();
  if (!unvisited) return false;
  // The visited entries are dropped from Entries for good in this run. Once the list is empty,
  // this call and later ones return false and leave Current as it was.
  Entries = std::move(unvisited);
  if (Entries->empty()) return false;
  // The size serves as the upper bound, so the index is valid only because Range excludes its
  // upper end for integers.
  Current = (*Entries)[static_cast<size_t>(Random::Range(0, static_cast<int>(Entries->size())))];
  if (Display) Display->setTexture(Current->Image);
  SetAllActive(DisplayObjects, true);
  AnalyticsEvents::SendLink(events::kPromoDisplayShownEvent, Current->Url);
  return true;
}

}  // namespace trackway
