/*
 * Implements the seekable streams over a byte vector and over a C file. Both keep their own
 * position, which may lie past the end: a read there returns 0, and a write there first grows the
 * stream. The file stream also tracks its length itself and seeks to its position before each
 * transfer, so SetPosition touches no file.
 */
#include "storage/save_kit_byte_stream.h"

#include <sys/file.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/storage/file_system.h"

namespace trackway {

void SaveKitMemoryByteStream::SetLength(int64_t length) {
  // Growth adds zero bytes and a negative length counts as 0. Cutting 10 bytes to 4 with the
  // position at 8 moves the position to 4.
  bytes_.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
  position_ = std::min(position_, Length());
}

void SaveKitMemoryByteStream::SetPosition(int64_t position) { position_ = std::max<int64_t>(position, 0); }

size_t SaveKitMemoryByteStream::Read(uint8_t* out, size_t n) {
  if (position_ >= Length()) return 0;
  const size_t count = std::min(n, static_cast<size_t>(Length() - position_));
  if (count == 0) return 0;
  std::memcpy(out, bytes_.data() + position_, count);
  position_ += static_cast<int64_t>(count);
  return count;
}

void SaveKitMemoryByteStream::Write(const uint8_t* data, size_t n) {
  if (n == 0) return;
  const auto end = static_cast<size_t>(position_) + n;
  // Fills a gap with zeros: 4 bytes, position 6 and a write of 2 give 8 bytes, with bytes 4 and 5
  // zero.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ = static_cast<int64_t>(end);
}

SaveKitFileByteStream::SaveKitFileByteStream(const std::string& path, Mode mode) : path_(path) {
  file_ = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "w+b");
  if (!file_) throw IOError("cannot open " + path);
  // A file being written is locked, so that the sweep of left-over temporary files passes it by.
  if (mode == Mode::Create) ::flock(fileno(file_), LOCK_EX | LOCK_NB);
  if (mode == Mode::Read) {
    std::fseek(file_, 0, SEEK_END);
    length_ = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    // ftell returns -1 on failure, which is treated as an empty file.
    if (length_ < 0) length_ = 0;
  }
}

SaveKitFileByteStream::~SaveKitFileByteStream() { Close(); }

void SaveKitFileByteStream::Close() {
  if (file_) std::fclose(file_);
  // Makes a second Close harmless, including the destructor's.
  file_ = nullptr;
}

void SaveKitFileByteStream::SetLength(int64_t length) {
  if (!file_) throw IOError("file closed: " + path_);
  // ftruncate works beneath the C buffer, so buffered bytes must reach the file before it is
  // resized.
  std::fflush(file_);
  if (ftruncate(fileno(file_), std::max<int64_t>(length, 0)) != 0) throw IOError("cannot resize " + path_);
  length_ = std::max<int64_t>(length, 0);
  position_ = std::min(position_, length_);
}

void SaveKitFileByteStream::SetPosition(int64_t position) { position_ = std::max<int64_t>(position, 0); }

size_t SaveKitFileByteStream::Read(uint8_t* out, size_t n) {
  if (!file_ || position_ >= length_) return 0;
  // C also requires a reposition when switching between writing and reading.
  std::fseek(file_, position_, SEEK_SET);
  const size_t count = std::fread(out, 1, std::min(n, static_cast<size_t>(length_ - position_)), file_);
  position_ += static_cast<int64_t>(count);
  return count;
}

void SaveKitFileByteStream::Write(const uint8_t* data, size_t n) {
  if (!file_) throw IOError("file closed: " + path_);
  if (n == 0) return;
  std::fseek(file_, position_, SEEK_SET);
  if (std::fwrite(data, 1, n, file_) != n) throw IOError("cannot write " + path_);
  position_ += static_cast<int64_t>(n);
  length_ = std::max(length_, position_);
}

void SaveKitFileByteStream::Flush() {
  if (!file_) return;
  // fflush must come first, since the sync covers only what has left the C buffer.
  if (std::fflush(file_) != 0 || !FileSystem::SyncFileData(fileno(file_)))
    throw IOError("cannot flush " + path_);
}

}  // namespace trackway
