#pragma once
// Social posts: the system composer for a network with a text, an optional link and an image (encoded as
// PNG). The stand-in records each post, writes its PNG to the outbox folder when one is set, and reports the
// scripted result on the network's post-result event.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/native/native_services.h"

namespace trackway {

class SocialSharing {
 public:
  static void Post(SocialNetwork network, const std::string& text, const std::string& url,
                   const Texture2D* image);
  [[nodiscard]] static EventSubscription OnPostResult(SocialNetwork network,
                                                      std::function<void(NativeResult)> handler);

  // ---- the stand-in's controls ----
  static void SetOutbox(std::string folder);
  static void SetNextPostResult(NativeResult result);
  static const std::vector<SocialPost>& posts();
};

}  // namespace trackway
