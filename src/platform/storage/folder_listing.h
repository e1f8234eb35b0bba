#pragma once
// The regular files of one folder (temporary files of stores left out), listed again and again into the same
// memory: the folder's entries are read into a buffer kept between listings and the names reuse the room of
// the last listing, so a listing whose names fit the room of the last one allocates nothing. The folder is
// opened for each listing only, so that a watch on it sees it go when it is removed.
#include <span>
#include <string>
#include <vector>

namespace trackway {

class FolderListing {
 public:
  // The names of the folder's regular files (links followed), sorted; empty when it cannot be read.
  std::span<const std::string> List(const std::string& folder);

 private:
  std::vector<char> entries_;
  std::vector<std::string> names_;
};

}  // namespace trackway
