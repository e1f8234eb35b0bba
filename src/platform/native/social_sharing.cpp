/*
 * Turns a post into a record, optionally with a PNG file, and queues its result for the next
 * frame. Post fills the record first, then tries the file, and appends the record last, because
 * the file's number comes from the posts already held. A failed write leaves a warning and an
 * empty outboxFile, but does not change the scripted result.
 */
#include "platform/native/social_sharing.h"

#include <filesystem>
#include <fstream>

#include "platform/core/debug.h"

namespace trackway {

namespace {
constexpr const char* kOutboxName = "post-{}.png";
constexpr const char* kOutboxFailed = "Social: the post's image could not be written to {}";
// Static because posts() answers by reference and needs something that outlives the call when
// there are no services.
const std::vector<SocialPost> kNoPosts;
}  // namespace

void SocialSharing::Post(SocialNetwork network, const std::string& text, const std::string& url,
                         const Texture2D* image) {
  NativeServices* n = NativeServices::Current();
  if (!n) return;
  SocialPost post;
  post.network = network;
  post.text = text;
  post.url = url;
  // A null image leaves the sizes at 0 and the PNG empty, which also skips the file below.
  if (image) {
    post.imageWidth = image->width();
    post.imageHeight = image->height();
    post.imageFormat = image->format();
    post.png = image->EncodeToPNG();
  }
  if (!n->social.outboxDir.empty() && !post.png.empty()) {
    // The error code keeps create_directories from throwing; a missing folder then shows up as a
    // failed stream.
    std::error_code ec;
    std::filesystem::create_directories(n->social.outboxDir, ec);
    // Posts without an image count too: with two posts held, the next file is post-3.png even if
    // neither wrote one.
    std::string file =
        n->social.outboxDir + "/" + fmt::format(fmt::runtime(kOutboxName), n->social.posts.size() + 1);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(post.png.data()), static_cast<std::streamsize>(post.png.size()));
    if (out)
      post.outboxFile = file;
    else
      Debug::LogWarning(fmt::format(fmt::runtime(kOutboxFailed), file));
  }
  n->social.posts.push_back(std::move(post));
  auto* social = &n->social;
  // Network and result are copied here, so a later SetNextPostResult does not alter a post already
  // made.
  n->Deliver([social, network, result = social->nextPostResult] {
    (network == SocialNetwork::Twitter ? social->onTwitterPostResult : social->onFacebookPostResult)
        .Invoke(result);
  });
}

EventSubscription SocialSharing::OnPostResult(SocialNetwork network,
                                              std::function<void(NativeResult)> handler) {
  NativeServices* n = NativeServices::Current();
  if (!n) return {};
  auto& event =
      network == SocialNetwork::Twitter ? n->social.onTwitterPostResult : n->social.onFacebookPostResult;
  return event.Subscribe(std::move(handler));
}

void SocialSharing::SetOutbox(std::string folder) {
  if (NativeServices* n = NativeServices::Current()) n->social.outboxDir = std::move(folder);
}

void SocialSharing::SetNextPostResult(NativeResult result) {
  if (NativeServices* n = NativeServices::Current()) n->social.nextPostResult = std::move(result);
}

const std::vector<SocialPost>& SocialSharing::posts() {
  NativeServices* n = NativeServices::Current();
  return n ? n->social.posts : kNoPosts;
}

}  // namespace trackway
