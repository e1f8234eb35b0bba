#pragma once
// The feed of promoted entries. Two seconds after start, when the device is online, it asks the feed's server
// for the document's watched header; only when that changed is the document downloaded again, checked and
// cached. The entries of the cached document are read, their missing images downloaded and stored as PNG
// files in the data folder, and the feed is ready the frame after the last image. Opening an entry opens its
// link, marks it visited and sends an analytics event.
//
// The feed's address is a setting: a web address, or a resource path naming a document shipped with the game,
// which is read from the disk (never over the network, so also offline) with the same checks, its images
// being shipped PNG files named by resource paths. A request that gets no answer is one info line; the feed
// goes on with its cached (or shipped) document.
//
// Everything from the server is untrusted: the document and each image have byte caps, a document must parse
// and have the feed's shape before it replaces the cache, an entry needs a strict id and an absolute https
// link (others are skipped), image addresses pass the same rule before they are requested, and an image must
// decode before it is stored. At most a fixed number of entries is read, a fixed number of image downloads is
// open at once (the others wait in a queue), and one downloaded image is decoded and stored per frame, so
// that a large document never stalls the game.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/net/web_request.h"
#include "platform/ui/raw_image.h"
#include "progress/promo_feed_entry.h"

namespace trackway {

class JsonValue;

class PromoFeed : public MonoBehaviour {
  TRACKWAY_COMPONENT(PromoFeed, MonoBehaviour)

 public:
  // Codes of PendingImages besides a count of running image downloads.
  static constexpr int kNoDocumentRead = -1;
  static constexpr int kNoEntries = -2;

  static PromoFeed* Instance() { return instance_.get(); }

  // Shows the image of the entry picked by ShowRandom.
  Ref<RawImage> Display;
  std::vector<Ref<GameObject>> DisplayObjects;
  std::optional<std::vector<PromoEntryPtr>> Entries;
  int PendingImages = kNoDocumentRead;
  bool Ready = false;
  PromoEntryPtr Current;
  float StartTimer = 0.0f;
  // The feed's address ("" for the configured one): a web address (an http one is allowed and logged) or
  // the resource path of a shipped document.
  std::string Address;
  float RequestTimeout = 0.0f;  // seconds; 0 for the configured timeout

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // Scene wiring reaches OpenCurrent and ShowRandom by name.
  bool OnMessage(const std::string& name, const std::any& arg) override;

  void OpenCurrent();
  static void OpenEntry(const PromoEntryPtr& entry);
  // The entries without a visited flag, in order; none when there are no entries.
  std::optional<std::vector<PromoEntryPtr>> GetUnvisited() const;
  bool ShowRandom();
  // Image downloads open now.
  int ImagesInFlight() const { return imagesInFlight_; }

  // ---- names and checks ----
  static std::string FeedAddress();
  static std::string HeaderKey();
  static std::string VisitedKey(const std::string& id);
  static std::string ImagePath(const std::string& id, bool second);
  // An absolute https address with a host and no spaces or control characters.
  static bool IsSafeLink(const std::string& url);
  // An image address passes the link rule; under a feed read from a plain http address (a developer's server,
  // logged as such) an http address of the same form passes too.
  static bool IsSafeImageAddress(const std::string& url, bool plainFeed);
  // A resource path of a shipped document: an address without a scheme.
  static bool IsShippedAddress(const std::string& address);
  // A shipped image: a resource path of an existing PNG file inside the resources folder.
  static bool IsSafeShippedImage(const std::string& path);
  // Letters, digits, '.', '-' and '_', at most the configured length.
  static bool IsValidId(const std::string& id);
  // Why a document does not have the feed's shape ("" when it has).
  static std::string ShapeError(const JsonValue& root);

 private:
  // One image to download: its address, its entry and which of the entry's two images it is.
  struct ImageJob {
    std::string url;
    std::string id;
    bool second = false;
  };
  struct DownloadedImage {
    ImageJob job;
    std::vector<uint8_t> bytes;
  };

  Coroutine DownloadRoutine();
  Coroutine ImageRoutine(ImageJob job);
  // Starts queued downloads while fewer than the cap are open.
  void StartQueuedImages();
  // Decodes a downloaded image, stores it in its file and gives it to its entry.
  void StoreImage(const DownloadedImage& image);
  void FinishPendingImage();
  // Reads the entries of a parsed document of the feed's shape and starts the missing images' downloads.
  void ReadEntries(const JsonValue& root);
  // Takes the image from its file; false when it must be downloaded.
  bool TakeStoredImage(PromoFeedEntry& entry, bool second);
  void CountPendingImage();
  int RequestTimeoutMs() const;
  // A download of a web address, or the read of a shipped file from the disk.
  static std::shared_ptr<WebRequest> Fetch(const std::string& address, bool shipped,
                                           const WebRequestLimits& limits);
  // The cached document after a header request and, when the header changed, a download.
  Coroutine RefreshFromServer(std::string address, WebRequestLimits limits);
  // The shipped document, checked and cached.
  Coroutine RefreshFromShipped(std::string address, WebRequestLimits limits);
  // Caches a downloaded document when it has the feed's shape (and its header, when sent).
  static void CacheChecked(const std::string& text, const std::optional<std::string>& watched);
  std::string AddressInUse() const;
  // An absolute address of the scheme ("https://" in any case of letters) with a host and no spaces or
  // control characters.
  static bool IsSafeAddress(const std::string& url, std::string_view scheme);

  std::deque<ImageJob> queuedImages_;
  std::deque<DownloadedImage> downloadedImages_;
  int imagesInFlight_ = 0;

  inline static Ref<PromoFeed> instance_;
};

}  // namespace trackway
