#include "progress/promo_feed.h"

#include <fmt/format.h>

#include <algorithm>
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
  return fmt::vformat(format, fmt::make_format_args(args...));
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& go : objects)
    if (go) go->SetActive(active);
}

// A string member of an element, or none when absent or of another kind.
const std::string* StringMember(const JsonDictionary& element, std::string_view name) {
  const JsonValue* v = element.Find(name);
  return v && v->isString() ? &v->AsString() : nullptr;
}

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
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '\\';
  });
}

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
  if (!member->isNull() && !member->isList())
    return Format("the member {} is not an array", promo::kFeedName);
  return {};
}

int PromoFeed::RequestTimeoutMs() const {
  float seconds = RequestTimeout > 0.0f ? RequestTimeout : promo::kRequestTimeout;
  return Mathf::RoundToInt(seconds * 1000.0f);
}

// ---- life cycle ----

void PromoFeed::Start() {
  instance_ = this;
  Ready = false;
  SetAllActive(DisplayObjects, false);
  const std::string cacheKey = Str(promo::kCacheKey);
  if (!ProgressSave::Exists(cacheKey)) {
    TextAsset* shipped = Resources::Load<TextAsset>(Str(promo::kFeedName));
    if (shipped && !shipped->text().empty()) ProgressSave::Save(shipped->text(), cacheKey);
  }
  if (Application::internetReachability() != NetworkReachability::NotReachable)
    StartTimer = promo::kStartDelay;
}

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
    downloadedImages_.pop_front();
    FinishPendingImage();
  }
}

// ---- the download ----

std::string PromoFeed::AddressInUse() const { return Address.empty() ? FeedAddress() : Address; }

Coroutine PromoFeed::DownloadRoutine() {
  const std::string address = AddressInUse();
  if (!StartsWithIgnoreCase(address, "https:")) Debug::LogWarning(Format(msg::kFeedPlainAddress, address));
  WebRequestLimits limits;
  limits.timeoutMs = RequestTimeoutMs();
  limits.maxBytes = promo::kMaxDocumentBytes;
  const std::string cacheKey = Str(promo::kCacheKey);
  const std::string headerKey = HeaderKey();

  auto head = WebRequest::Create(address, Str(promo::kHeaderMethod), limits);
  co_await head->Send();
  std::optional<std::string> watched = head->GetResponseHeader(Str(promo::kHeaderName));
  bool current = false;
  if (head->error().empty() && head->isDone() && !head->responseHeaders().empty()) {
    current =
        watched && ProgressSave::Exists(headerKey) && ProgressSave::Load<std::string>(headerKey) == *watched;
  } else {
    current = true;  // no answer: the cached document is used
    std::string reason = head->error();
    if (reason.empty())
      reason = head->isDone() ? std::string("no headers in the answer") : std::string("no answer");
    Debug::LogWarning(Format(msg::kFeedHeaderFailed, reason));
  }
  if (!current) {
    auto body = WebRequest::Get(address, limits);
    co_await body->Send();
    if (!body->succeeded()) {
      Debug::LogWarning(Format(msg::kFeedDocumentRefused, body->error().empty()
                                                              ? Format("status {}", body->responseCode())
                                                              : body->error()));
    } else {
      std::string text = body->text();
      JsonParseResult parsed = JsonCodec::TryDeserialize(text);
      std::string shape = parsed.ok() ? ShapeError(parsed.value) : parsed.error;
      if (!shape.empty()) {
        Debug::LogWarning(Format(msg::kFeedDocumentRefused, shape));
      } else {
        ProgressSave::Save(text, cacheKey);
        if (watched) ProgressSave::Save(*watched, headerKey);
      }
    }
  }

  if (!ProgressSave::Exists(cacheKey)) {
    Debug::LogError(Format(msg::kFeedCacheUnreadable, "nothing is cached"));
    co_return;
  }
  std::string text = ProgressSave::Load<std::string>(cacheKey);
  if (!text.empty()) {
    JsonParseResult parsed = JsonCodec::TryDeserialize(text);
    std::string shape = parsed.ok() ? ShapeError(parsed.value) : parsed.error;
    if (!shape.empty()) {
      Debug::LogError(Format(msg::kFeedCacheUnreadable, shape));
      co_return;
    }
    ReadEntries(parsed.value);
  }
  if (PendingImages == kNoDocumentRead) PendingImages = 0;
}

void PromoFeed::ReadEntries(const JsonValue& root) {
  const JsonValue& member = *root.AsDictionary().Find(promo::kFeedName);
  const JsonList* list = member.TryGetList();
  if (!list || list->empty()) {
    PendingImages = kNoEntries;
    Ready = false;
    return;
  }
  Entries.emplace();
  std::set<std::string> seen;
  const bool plainFeed = !StartsWithIgnoreCase(AddressInUse(), "https:");
  const std::string own = Application::bundleIdentifier();
  if (list->size() > promo::kMaxEntries)
    Debug::LogWarning(Format(msg::kFeedEntriesCut, list->size(), promo::kMaxEntries));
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
    if (!dict || !id || !url || !image || (secondMember && !second)) {
      skip("malformed element");
      continue;
    }
    if (*id == own) continue;
    if (!IsValidId(*id)) {
      skip("the id is not allowed");
      continue;
    }
    if (!IsSafeLink(*url)) {
      skip("the link is not an absolute https address");
      continue;
    }
    // The images are fetched by the game itself: their addresses pass the link rule before any request.
    if (!IsSafeImageAddress(*image, plainFeed) || (second && !IsSafeImageAddress(*second, plainFeed))) {
      skip("an image address is not an absolute https address");
      continue;
    }
    if (!seen.insert(*id).second) {
      skip("duplicate id");
      continue;
    }
    auto entry = std::make_shared<PromoFeedEntry>();
    entry->Id = *id;
    entry->Url = *url;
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
  PendingImages = PendingImages == kNoDocumentRead ? 1 : PendingImages + 1;
}

void PromoFeed::FinishPendingImage() {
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
  auto request = WebRequest::Get(job.url, limits);
  co_await request->Send();
  --imagesInFlight_;
  if (request->succeeded()) {
    downloadedImages_.push_back({std::move(job), request->bytes()});
    co_return;
  }
  Debug::LogWarning(
      Format(msg::kFeedImageFailed, job.id,
             request->error().empty() ? Format("status {}", request->responseCode()) : request->error()));
  FinishPendingImage();
}

void PromoFeed::StoreImage(const DownloadedImage& image) {
  const ImageJob& job = image.job;
  try {
    TexturePtr texture = SaveKit::ImageFromBytes(image.bytes);
    SaveKit::SaveImage(*texture, ImagePath(job.id, job.second));
    if (Entries) {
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
  Entries = std::move(unvisited);
  if (Entries->empty()) return false;
  Current = (*Entries)[static_cast<size_t>(Random::Range(0, static_cast<int>(Entries->size())))];
  if (Display) Display->setTexture(Current->Image);
  SetAllActive(DisplayObjects, true);
  AnalyticsEvents::SendLink(events::kPromoDisplayShownEvent, Current->Url);
  return true;
}

}  // namespace trackway
