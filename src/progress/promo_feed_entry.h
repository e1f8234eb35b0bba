#pragma once
// One promoted entry of the feed: another application's identifier, its link and up to two images.
#include <memory>
#include <string>

#include "platform/render/texture_2d.h"

namespace trackway {

struct PromoFeedEntry {
  std::string Id;
  std::string Url;
  TexturePtr Image;        // shown by the feed's display
  TexturePtr SecondImage;  // shown by the banner; absent without a second image
};

using PromoEntryPtr = std::shared_ptr<PromoFeedEntry>;

}  // namespace trackway
