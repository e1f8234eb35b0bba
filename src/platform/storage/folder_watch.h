#pragma once
// Whether anything in a folder may have changed since the last ask, from the system's change notices
// instead of a listing of the folder each time. The folder need not exist: the watch then sits on its
// nearest existing parent and moves down as the missing folders appear. Where no notices can be had (the
// system's watches are used up, a file system without them), every ask answers yes, so a caller that scans
// on a yes misses nothing. Changes made by other machines on a network file system send no notices: callers
// that may share such a folder also scan now and then without one.
#include <string>

namespace trackway {

class FolderWatch {
 public:
  FolderWatch() = default;
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches this folder from now on; the next ask answers yes.
  void SetFolder(const std::string& folder);
  const std::string& folder() const { return folder_; }
  // True when the folder or a file in it may have changed since the last ask, and at the first ask after
  // SetFolder. Never blocks.
  bool Changed();
  // Whether the answers come from notices (false: every ask answers yes).
  bool notified() const { return fd_ >= 0; }

 private:
  // Puts the watch on the folder, or on its nearest existing parent while it is missing.
  void Arm();
  // Reads the notices that arrived; true when one of them concerns the folder.
  bool Drain();
  void Close();

  std::string folder_;
  std::string awaited_;  // while a parent is watched: the name of its child on the way to folder_
  int fd_ = -1;
  int wd_ = -1;
  bool failed_ = false;  // no notices can be had: every ask answers yes
  bool pending_ = true;
};

}  // namespace trackway
