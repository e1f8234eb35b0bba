#pragma once
// Seekable byte streams under a storage location's image: one in memory, one over a file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace trackway {

class SaveKitByteStream {
 public:
  virtual ~SaveKitByteStream() = default;
  virtual int64_t Length() const = 0;
  virtual void SetLength(int64_t length) = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;
  // Reads up to n bytes at the position; returns how many were read (fewer at the end).
  virtual size_t Read(uint8_t* out, size_t n) = 0;
  // Writes at the position, growing the stream as needed.
  virtual void Write(const uint8_t* data, size_t n) = 0;
  virtual void Flush() {}
  // The bytes in memory, for copies without a read; null for a stream over a file.
  virtual const uint8_t* Data() const { return nullptr; }
  int64_t Remaining() const { return Length() > Position() ? Length() - Position() : 0; }
};

class SaveKitMemoryByteStream : public SaveKitByteStream {
 public:
  SaveKitMemoryByteStream() = default;
  explicit SaveKitMemoryByteStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t Length() const override { return static_cast<int64_t>(bytes_.size()); }
  void SetLength(int64_t length) override;
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  size_t Read(uint8_t* out, size_t n) override;
  void Write(const uint8_t* data, size_t n) override;
  const uint8_t* Data() const override { return bytes_.data(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};

// A file opened for reading, or created (emptied) for writing. Throws IOError when it cannot be opened.
class SaveKitFileByteStream : public SaveKitByteStream {
 public:
  enum class Mode { Read, Create };
  SaveKitFileByteStream(const std::string& path, Mode mode);
  ~SaveKitFileByteStream() override;
  SaveKitFileByteStream(const SaveKitFileByteStream&) = delete;
  SaveKitFileByteStream& operator=(const SaveKitFileByteStream&) = delete;

  int64_t Length() const override { return length_; }
  void SetLength(int64_t length) override;
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  size_t Read(uint8_t* out, size_t n) override;
  void Write(const uint8_t* data, size_t n) override;
  // Flushes the stream and the file's data to the disk.
  void Flush() override;
  void Close();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int64_t length_ = 0;
  int64_t position_ = 0;
};

}  // namespace trackway
