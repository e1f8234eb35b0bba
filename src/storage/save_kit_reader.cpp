/*
 * Walks a stored image record by record and turns bodies back into values or raw copies. A record
 * is a marker byte, a length-prefixed tag and a 32-bit length, then that many bytes of header and
 * body. NextTag steps by current_.nextRecord, not by the stream position, so a body may be left
 * half read. ScanToTag ends at headerStart, where ReadHeader has to begin. CheckHeader then sets
 * bodyEncrypted_, which sends typed reads through a second reader over the decrypted bytes. Scans,
 * reads and copies share current_ and the stream position, so the order of calls matters.
 */
#include "storage/save_kit_reader.h"

#include <cstring>
#include <limits>

#include "platform/text/utf.h"
#include "storage/save_kit_cipher.h"
#include "storage/save_kit_writer.h"

namespace trackway {

namespace msg = storage_config::msg;
using storage_detail::LogError;

// Settings are required here because they name the location to open. The index is looked up only
// when the path has values; while index_ is null, ScanToTag walks the image instead.
SaveKitReader::SaveKitReader(std::shared_ptr<SaveKitSettings> settings) : settings_(std::move(settings)) {
  if (!settings_) throw SaveKitNullReferenceException("no settings for the storage call");
  current_ = SaveKitTagEntry{};
  stream_ = SaveKitStream::Create(settings_, false);
  if (settings_->Path.hasValues) index_ = SaveKitTagIndex::TryGet(settings_->Path.FullPath);
  Open();
}

SaveKitReader::SaveKitReader(std::vector<uint8_t> bytes, std::shared_ptr<SaveKitSettings> settings)
    : settings_(std::move(settings)) {
  // Open dereferences settings_, so a null has to be replaced before it runs.
  if (!settings_) settings_ = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  stream_ = SaveKitStream::CreateFromBytes(std::move(bytes));
  Open();
}

// The starting state for bodies read without a header check, such as Read<T>() at the current
// position. CheckHeader later replaces both fields.
void SaveKitReader::Open() {
  bodyEncrypted_ = settings_->Encrypt;
  bodyEncryptionType_ = settings_->EncryptionType;
}

SaveKitReader::~SaveKitReader() { Dispose(); }

// Frees the stream, so nothing that reads or asks for a position or length may follow. A repeated
// call, such as the destructor's, finds a null pointer and does nothing.
void SaveKitReader::Dispose() { stream_.reset(); }

std::unique_ptr<SaveKitReader> SaveKitReader::Create(std::shared_ptr<SaveKitSettings> settings) {
  return std::make_unique<SaveKitReader>(std::move(settings));
}
std::unique_ptr<SaveKitReader> SaveKitReader::Create(std::vector<uint8_t> bytes,
                                                     std::shared_ptr<SaveKitSettings> settings) {
  return std::make_unique<SaveKitReader>(std::move(bytes), std::move(settings));
}
std::unique_ptr<SaveKitReader> SaveKitReader::Create(const std::string& identifier) {
  return Create(SaveKitSettings::FromIdentifier(identifier));
}
std::unique_ptr<SaveKitReader> SaveKitReader::Create(const std::string& identifier,
                                                     const SaveKitSettings& settings) {
  return Create(settings.CloneWithIdentifier(identifier));
}

// ---------------------------------------------------------------------------------------------------------
// Decoding

uint8_t SaveKitReader::ReadByte() {
  uint8_t b = 0;
  if (stream_->Inner->Read(&b, 1) != 1) throw SaveKitEndOfStreamException();
  return b;
}

// Takes at most 8 bytes, the size of the buffer. The loop runs from the last byte down, so the
// first stored byte ends up lowest: 34 12 gives 0x12, then 0x1234.
uint64_t SaveKitReader::ReadLittleEndian(int bytes) {
  uint8_t buffer[8] = {};
  const auto n = static_cast<size_t>(bytes);
  if (stream_->Inner->Read(buffer, n) != n) throw SaveKitEndOfStreamException();
  uint64_t v = 0;
  for (size_t i = n; i-- > 0;) v = (v << 8) | buffer[i];
  return v;
}

// The bits are copied, not converted, so special values such as NaN and negative zero come through
// unchanged.
float SaveKitReader::ReadFloat() {
  const auto bits = static_cast<uint32_t>(ReadLittleEndian(4));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double SaveKitReader::ReadDouble() {
  const uint64_t bits = ReadLittleEndian(8);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

Decimal SaveKitReader::ReadDecimal() {
  std::array<uint32_t, 4> bits{};
  for (auto& w : bits) w = ReadUInt();
  // Four words that form no valid decimal are reported as a format error of the storage layer, so
  // callers need not know the exception of Decimal.
  try {
    return Decimal::FromBits(bits);
  } catch (const std::invalid_argument& e) {
    throw SaveKitFormatException(e.what());
  }
}

// Decodes one UTF-8 sequence to a single UTF-16 unit: E2 82 AC gives U+20AC. A four-byte sequence
// is consumed whole, but only the first unit of its surrogate pair is returned. Malformed input
// gives U+FFFD, while an image that ends inside a sequence throws.
char16_t SaveKitReader::ReadChar() {
  const uint8_t lead = ReadByte();
  const int len = Utf::SequenceLength(lead);
  if (len == 1) return lead;
  if (len == 0) return u'\uFFFD';
  std::string bytes(1, static_cast<char>(lead));
  for (int k = 1; k < len; ++k) {
    const int64_t at = stream_->Position();
    uint8_t b = 0;
    if (stream_->Inner->Read(&b, 1) != 1) throw SaveKitEndOfStreamException();
    if ((b & 0xC0) != 0x80) {
      stream_->SetPosition(at);  // that byte starts the next char
      return u'\uFFFD';
    }
    bytes.push_back(static_cast<char>(b));
  }
  const std::u16string units = Utf::Utf8ToUtf16(bytes);
  return units.empty() ? u'\uFFFD' : units[0];
}

// The length prefix holds seven bits per byte, lowest group first, with the top bit set while more
// follow. For AC 02 the first byte gives 44 and the second 2 << 7 = 256, so n is 300.
std::string SaveKitReader::ReadStoredBytes() {
  uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    // Five bytes use the shifts 0, 7, 14, 21 and 28; reaching 35 means the fifth still asked for
    // another.
    if (shift == 35) throw SaveKitFormatException("a string length prefix is longer than five bytes");
    const uint8_t b = ReadByte();
    n |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    throw SaveKitFormatException("a string length prefix is negative");
  // Checked before the string is allocated, so a damaged prefix cannot ask for more memory than
  // the image has bytes.
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(stream_->Inner->Remaining()))
    throw SaveKitInvalidDataException();
  std::string bytes(n, '\0');
  if (stream_->Inner->Read(reinterpret_cast<uint8_t*>(bytes.data()), n) != n)
    throw SaveKitEndOfStreamException();
  return bytes;
}

std::string SaveKitReader::DecodeStoredText(const std::string& stored) {
  // Bytes that are not UTF-8 become U+FFFD, as the runtime's decoder gives them.
  return Utf::Utf16ToUtf8(Utf::Utf8ToUtf16(stored));
}

std::string SaveKitReader::ReadString() { return DecodeStoredText(ReadStoredBytes()); }

std::vector<uint8_t> SaveKitReader::ReadExact(size_t n) {
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(stream_->Inner->Remaining()))
    throw SaveKitInvalidDataException();
  std::vector<uint8_t> bytes(n);
  if (stream_->Inner->Read(bytes.data(), n) != n) throw SaveKitEndOfStreamException();
  return bytes;
}

// A negative count reads as zero, which gives the caller an empty collection. The limit is the
// bytes left after the count itself; it bounds loops even when a missing serialiser means that
// elements consume nothing.
int32_t SaveKitReader::ReadCheckedCount() {
  const int32_t n = ReadInt();
  if (n < 0) return 0;
  if (n > stream_->Inner->Remaining()) throw SaveKitInvalidDataException();
  return n;
}

// Looks at the count once to refuse a negative one, which ReadCheckedCount would turn into zero,
// then goes back and reads it again with the usual check.
int32_t SaveKitReader::ReadArrayCount() {
  const int64_t at = stream_->Position();
  if (ReadInt() < 0) throw SaveKitInvalidDataException();
  stream_->SetPosition(at);
  return ReadCheckedCount();
}

std::vector<size_t> SaveKitReader::ReadBounds(int rank) {
  const int32_t stored = ReadInt();
  // A different stored rank is logged but not fatal; the caller's rank still decides how many
  // bounds are read.
  if (stored != rank) LogError(rank == 2 ? msg::kRank2Mismatch : msg::kRank3Mismatch, stored);
  std::vector<size_t> lengths;
  uint64_t total = 1;
  for (int d = 0; d < rank; ++d) {
    const int32_t upper = ReadInt();
    // Bounds are stored as the highest index, so -1 is the smallest allowed and means length 0.
    // Stored bounds 2 and 3 give lengths 3 and 4, total 12.
    if (upper < -1) throw SaveKitInvalidDataException();
    lengths.push_back(static_cast<size_t>(static_cast<int64_t>(upper) + 1));
    total *= lengths.back();
    // Tested after each dimension, so the product is stopped before a further factor could
    // overflow it. A zero length makes the total zero, and the array is then empty whatever the
    // other bounds say.
    if (total > static_cast<uint64_t>(stream_->Inner->Remaining()) && total != 0)
      throw SaveKitInvalidDataException();
  }
  return lengths;
}

// ---------------------------------------------------------------------------------------------------------
// Scanning

void SaveKitReader::Reset() {
  stream_->SetPosition(0);
  current_ = SaveKitTagEntry::Empty();
}

// Moves to the record after current_ and leaves the stream at its header. Returns false at the end
// of the image or at a zero marker byte, which ends the records early. The offsets in current_
// change only after the checks pass, so after an exception they still describe the last whole
// record.
bool SaveKitReader::NextTag() {
  if (current_.nextRecord >= Length()) return false;
  if (const uint8_t* data = stream_->Inner->Data()) return NextTagInMemory(data);
  stream_->SetPosition(current_.nextRecord);
  const int64_t recordStart = current_.nextRecord;
  const uint8_t marker = ReadByte();
  if (marker == 0) return false;
  if (marker != ToByte(SaveKitCode::RecordStart)) throw SaveKitInvalidDataException();
  // The tag as stored: tags are compared byte for byte, and decoded only where they are reported.
  std::string tag = ReadStoredBytes();
  const int32_t length = ReadInt();
  const int64_t headerStart = stream_->Position();
  // A length that points backwards or past the end of the image is damage, not a record.
  if (length < 0 || length > Length() - headerStart) throw SaveKitInvalidDataException();
  current_.tag = std::move(tag);
  current_.recordStart = recordStart;
  current_.headerStart = headerStart;
  current_.nextRecord = headerStart + length;
  return true;
}

// The same walk straight over the bytes of an image in memory, with the same checks and errors.
bool SaveKitReader::NextTagInMemory(const uint8_t* data) {
  // NextTag has already made sure that nextRecord lies before the end, so the marker can be read
  // without another check.
  const int64_t end = Length();
  const int64_t recordStart = current_.nextRecord;
  int64_t at = recordStart;
  // Leaves the stream at the end before throwing. The parameter is auto so that the exception
  // keeps its own type.
  auto fail = [&](auto error) {
    stream_->SetPosition(end);
    throw error;
  };
  const uint8_t marker = data[at++];
  if (marker == 0) {
    stream_->SetPosition(at);
    return false;
  }
  if (marker != ToByte(SaveKitCode::RecordStart)) fail(SaveKitInvalidDataException());
  uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    if (shift == 35) fail(SaveKitFormatException("a string length prefix is longer than five bytes"));
    if (at >= end) fail(SaveKitEndOfStreamException());
    const uint8_t b = data[at++];
    n |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    fail(SaveKitFormatException("a string length prefix is negative"));
  // Compared with the bytes left instead of adding to the offset, so a huge length cannot push the
  // offset out of range.
  if (static_cast<int64_t>(n) > end - at) fail(SaveKitInvalidDataException());
  current_.tag.assign(reinterpret_cast<const char*>(data + at), n);
  at += n;
  if (end - at < 4) fail(SaveKitEndOfStreamException());
  const auto length = static_cast<int32_t>(
      static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
      static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24);
  at += 4;
  if (length < 0 || length > end - at) fail(SaveKitInvalidDataException());
  current_.recordStart = recordStart;
  current_.headerStart = at;
  current_.nextRecord = at + length;
  // Nothing above went through the stream, so it is moved here to where NextTag's stream route
  // would have left it.
  stream_->SetPosition(at);
  return true;
}

// On success by either route, current_ describes the record and the stream stands at its header.
// The walk returns the first record with the tag. Tags are compared as stored bytes.
bool SaveKitReader::ScanToTag(const std::string& tag) {
  if (Length() < 1) return false;
  if (index_) {
    const SaveKitTagEntry e = index_->Get(tag);
    // An index entry is used only if it lies within the image. The tag at that place is not
    // compared, so the index has to be kept in step with the records.
    if (!e.isEmpty && e.headerStart <= Length() && e.nextRecord <= Length()) {
      current_ = e;
      stream_->SetPosition(e.headerStart);
      return true;
    }
  }
  Reset();
  while (NextTag())
    if (current_.tag == tag) return true;
  return false;
}

// Resets afterwards whatever the result, so the reader is back at the start and any current record
// is forgotten.
bool SaveKitReader::TagExists(const std::string& tag) {
  const bool found = ScanToTag(tag);
  Reset();
  return found;
}

// ---------------------------------------------------------------------------------------------------------
// Headers

SaveKitRecordHeader SaveKitReader::ReadHeader() {
  SaveKitRecordHeader h;
  h.settings = SaveKitSettings::CreateDefault();
  int32_t pendingValueHash = 0;
  auto legacyHash = [](uint8_t key) {
    auto s = SaveKitTypeRegistry::ResolveLegacyKey(key);
    if (!s) throw SaveKitInvalidDataException();
    return s->Hash;
  };
  // The type hash ends the header: a dictionary's key type (its value type came first), else the value type.
  auto withHash = [&](int32_t hash) {
    if (h.collectionCode == ToByte(SaveKitCode::Dictionary)) {
      h.keyTypeHash = hash;
      h.valueTypeHash = pendingValueHash;
    } else {
      h.valueTypeHash = hash;
      h.keyTypeHash = 0;
    }
    return h;
  };
  for (;;) {
    const uint8_t b = ReadByte();
    if (b == ToByte(SaveKitCode::EncryptedXor) || b == ToByte(SaveKitCode::EncryptedCipher)) {
      h.encrypted = true;
      h.settings->Encrypt = true;
      // 1 selects XOR and 0 the cipher, the same meaning DecryptBody gives to the field.
      h.settings->EncryptionType = b == ToByte(SaveKitCode::EncryptedXor) ? 1 : 0;
    } else if (b == ToByte(SaveKitCode::RecordEnd)) {
      // tolerated in older headers
    } else if (b == ToByte(SaveKitCode::Dictionary)) {
      h.collectionCode = b;
      const uint8_t next = ReadByte();
      // In the hash form both hashes follow one code, value type first, and the header is complete
      // at once.
      if (next == ToByte(SaveKitCode::TypeHash)) {
        h.valueTypeHash = ReadInt();
        h.keyTypeHash = ReadInt();
        return h;
      }
      if (next > 80) throw SaveKitInvalidDataException();
      pendingValueHash = legacyHash(next);
    } else if (b >= 81 && b <= 100) {
      h.collectionCode = b;
    } else if (b == ToByte(SaveKitCode::TypeHash)) {
      return withHash(ReadInt());
    } else if (b <= 80) {
      return withHash(legacyHash(b));
    } else {
      throw SaveKitInvalidDataException();
    }
  }
}

void SaveKitReader::CheckHeader(SaveKitCode expected, const SaveKitTypeSerializer* value,
                                const SaveKitTypeSerializer* key, const std::string& tag) {
  // Scanning comes first because it places the stream on the header that ReadHeader consumes.
  if (!ScanToTag(tag)) {
    const std::string where =
        settings_->Path.hasValues ? settings_->Path.Identifier : std::string("the data");
    LogError(msg::kTagNotFound, tag, where);
    throw SaveKitTagNotFoundException(storage_detail::Format(msg::kTagNotFound, tag, where));
  }
  const SaveKitRecordHeader h = ReadHeader();
  if (!value) LogError(msg::kTypeHasNoSerializer, tag);
  if (h.collectionCode != ToByte(expected))
    LogError(expected == SaveKitCode::Single ? msg::kExpectedSingle : msg::kExpectedCollection, tag);
  if (key && h.keyTypeHash != key->Hash) LogError(msg::kKeyTypeMismatch, tag);
  if (value && h.valueTypeHash != value->Hash) LogError(msg::kValueTypeMismatch, tag);
  // Each record says itself whether its body is encrypted.
  bodyEncrypted_ = h.encrypted;
  bodyEncryptionType_ = h.encrypted ? h.settings->EncryptionType : settings_->EncryptionType;
}

// ---------------------------------------------------------------------------------------------------------
// Encrypted bodies

std::vector<uint8_t> SaveKitReader::DecryptBody() {
  // An encrypted body is a 32-bit byte count followed by that many encrypted bytes. The whole
  // block is consumed, so this reader ends up behind the body however much of the result is used.
  const int32_t n = ReadInt();
  if (n < 0) throw SaveKitInvalidDataException();
  std::vector<uint8_t> bytes = ReadExact(static_cast<size_t>(n));
  if (bodyEncryptionType_ != 0) {
    // XOR needs a password for its key; an empty body passes because there is nothing to decode.
    if (!bytes.empty() && settings_->Password.empty()) throw SaveKitInvalidDataException();
    SaveKitXor::Apply(bytes, settings_->Password);
  } else {
    SaveKitCipher(settings_->Password, 0).Decrypt(bytes);
  }
  return bytes;
}

std::unique_ptr<SaveKitReader> SaveKitReader::OpenEncryptedBody() {
  auto plain = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  // With encryption off, the second reader starts with bodyEncrypted_ false, so typed reads on it
  // go straight to the bytes instead of trying to decrypt again.
  plain->Encrypt = false;
  return Create(DecryptBody(), plain);
}

// ---------------------------------------------------------------------------------------------------------
// Untyped values

std::any SaveKitReader::ReadObjectBody(const SaveKitRecordHeader& h) {
  if (h.encrypted) {
    auto sub = OpenEncryptedBody();
    // The flag is cleared in a copy of the header so that the call on the plain bytes does not
    // come back into this branch.
    SaveKitRecordHeader plain = h;
    plain.encrypted = false;
    return sub->ReadObjectBody(plain);
  }
  // The header says this body is plain. Without this line, a flag left from the settings or an
  // earlier record would make the reads below decrypt it.
  bodyEncrypted_ = false;
  auto vs = SaveKitTypeRegistry::GetByHash(h.valueTypeHash);
  switch (static_cast<SaveKitCode>(h.collectionCode)) {
    case SaveKitCode::Single: return Read<std::any>(vs);
    case SaveKitCode::Array: return SaveKitObjectArray(ReadArray<std::any>(vs));
    case SaveKitCode::Dictionary: {
      auto ks = SaveKitTypeRegistry::GetByHash(h.keyTypeHash);
      // Two bytes stand before the count in a dictionary body, as in ReadDictionary; the other
      // collections below have one, and an array has none.
      ReadByte();
      ReadByte();
      const int32_t n = ReadCheckedCount();
      SaveKitObjectDictionary out;
      for (int32_t i = 0; i < n; ++i) {
        std::any k = Read<std::any>(ks);
        if (!k.has_value()) throw SaveKitNullReferenceException("a dictionary key without a serialiser");
        std::any v = Read<std::any>(vs);
        out.emplace_back(std::move(k), std::move(v));
      }
      return out;
    }
    case SaveKitCode::List:
    case SaveKitCode::HashSet:
    case SaveKitCode::Queue:
    case SaveKitCode::Stack: {
      SaveKitObjectCollection c;
      c.kind = static_cast<SaveKitCode>(h.collectionCode);
      ReadSequence<std::any>(vs, [&](std::any v) { c.items.push_back(std::move(v)); });
      return c;
    }
    default: return {};
  }
}

std::any SaveKitReader::ReadObject() {
  const SaveKitRecordHeader h = ReadHeader();
  return ReadObjectBody(h);
}

// An absent tag gives an empty value here, whereas CheckHeader throws.
std::any SaveKitReader::ReadObject(const std::string& tag) {
  if (Length() < 1 || !ScanToTag(tag)) return {};
  return ReadObject();
}

SaveKitData SaveKitReader::ReadAll() {
  SaveKitData data;
  if (Length() < 1) return data;
  Reset();
  while (NextTag()) {
    const std::string tag = DecodeStoredText(current_.tag);
    const SaveKitTagEntry at = current_;
    data.Add(tag, ReadObject());
    // Serialisers are handed this reader and could move current_; putting it back makes the walk
    // go on behind this record.
    current_ = at;
  }
  return data;
}

std::vector<std::string> SaveKitReader::ReadTags() {
  std::vector<std::string> tags;
  if (Length() < 1) return tags;
  while (NextTag()) tags.push_back(DecodeStoredText(current_.tag));
  return tags;
}

// If two records decode to the same tag text, the later header replaces the earlier one.
std::map<std::string, SaveKitRecordHeader> SaveKitReader::ReadHeaders() {
  std::map<std::string, SaveKitRecordHeader> headers;
  if (Length() < 1) return headers;
  Reset();
  while (NextTag()) headers[DecodeStoredText(current_.tag)] = ReadHeader();
  return headers;
}

std::vector<uint8_t> SaveKitReader::ReadAllBytes() {
  const int64_t n = Length();
  return stream_->ReadBytes(static_cast<size_t>(n > 0 ? n : 0));
}

// The count is a single byte, so at most 255 bytes follow.
std::vector<uint8_t> SaveKitReader::ReadByteCountedBytes() {
  const uint8_t n = ReadByte();
  return ReadExact(n);
}

// Replaces the index with one filled by a full walk. NextTag does not consult index_, so filling
// it during the walk is harmless. The path in the settings names the index.
void SaveKitReader::BuildTagIndex() {
  index_ = SaveKitTagIndex::Create(settings_->Path.FullPath);
  if (Length() < 1) return;
  Reset();
  while (NextTag()) {
    SaveKitTagEntry e = current_;
    e.isEmpty = false;
    index_->Set(e);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Raw copies

void SaveKitReader::CopyCurrentRecord(SaveKitWriter& writer) {
  CopyRange(current_.recordStart, current_.nextRecord, writer);
}

// The range is from inclusive to exclusive, and an empty one copies nothing. The position is put
// back at the end, so a walk or read can go on after the copy.
void SaveKitReader::CopyRange(int64_t from, int64_t to, SaveKitWriter& writer) {
  if (to <= from) return;
  if (from < 0 || to > Length()) throw SaveKitInvalidDataException();
  const int64_t resume = stream_->Position();
  if (const uint8_t* data = stream_->Inner->Data()) {
    // An image in memory is copied straight from its bytes.
    writer.WriteRaw(data + from, static_cast<size_t>(to - from));
  } else {
    // At least one byte per chunk, or the loop would never advance. With a BufferSize of 4, a
    // range of 10 bytes goes out as 4, 4 and 2.
    const auto chunk = static_cast<size_t>(std::max(settings_->BufferSize, 1));
    std::vector<uint8_t> buffer(std::min(chunk, static_cast<size_t>(to - from)));
    stream_->SetPosition(from);
    for (int64_t at = from; at < to;) {
      const size_t n = std::min(buffer.size(), static_cast<size_t>(to - at));
      if (stream_->Inner->Read(buffer.data(), n) != n) throw SaveKitEndOfStreamException();
      writer.WriteRaw(buffer.data(), n);
      at += static_cast<int64_t>(n);
    }
  }
  stream_->SetPosition(resume);
}

// Returns whether a record was left out. With records at 0-10, 10-25 and 25-40 and the middle one
// listed, the run 0-10 is written when the middle one is met, the run restarts at 25, and 25-40 is
// written after the loop.
bool SaveKitReader::CopyRecordsExcept(const std::set<std::string>& tags, SaveKitWriter& writer) {
  if (Length() < 1) return false;
  Reset();
  // The records kept between two left out are one run of bytes, copied in one piece once the run ends (at
  // a record left out, at the end of the records, or at damage, so that every whole record before the damage
  // is kept).
  bool skipped = false;
  int64_t runStart = 0;
  int64_t runEnd = 0;
  try {
    while (NextTag()) {
      if (tags.count(current_.tag)) {
        CopyRange(runStart, runEnd, writer);
        runStart = runEnd = current_.nextRecord;
        skipped = true;
        continue;
      }
      if (current_.recordStart != runEnd) {
        CopyRange(runStart, runEnd, writer);
        runStart = current_.recordStart;
      }
      runEnd = current_.nextRecord;
    }
  } catch (...) {
    CopyRange(runStart, runEnd, writer);
    throw;
  }
  CopyRange(runStart, runEnd, writer);
  return skipped;
}

bool SaveKitReader::CopyRecordsExcept(const std::string& tag, SaveKitWriter& writer) {
  return CopyRecordsExcept(std::set<std::string>{tag}, writer);
}

// Copies the bytes in front of the tag's record, then returns to its header. An absent tag writes
// nothing and returns false.
bool SaveKitReader::CopyBefore(const std::string& tag, SaveKitWriter& writer) {
  if (!ScanToTag(tag)) return false;
  const int64_t at = stream_->Position();
  stream_->SetPosition(0);
  writer.WriteRaw(ReadExact(static_cast<size_t>(current_.recordStart)));
  stream_->SetPosition(at);
  return true;
}

// Copies from the stream position, not from current_, to the end of the image. In the in-file
// buffer mode it works in chunks to limit memory; otherwise the rest goes out in one piece.
// Returns false if nothing is left.
bool SaveKitReader::CopyRest(SaveKitWriter& writer) {
  const int64_t left = Length() - stream_->Position();
  if (left < 1) return false;
  const size_t chunk = settings_->BufferMode == storage_config::kBufferInFile
                           ? static_cast<size_t>(std::max(SaveKitDefaults::bufferSize, 1))
                           : static_cast<size_t>(left);
  for (int64_t done = 0; done < left;) {
    const size_t n = std::min(chunk, static_cast<size_t>(left - done));
    writer.WriteRaw(ReadExact(n));
    done += static_cast<int64_t>(n);
  }
  return true;
}

bool SaveKitReader::RenameRecord(const std::string& oldTag, const std::string& newTag,
                                 SaveKitWriter& writer) {
  if (!CopyBefore(oldTag, writer)) return false;
  // CopyBefore left the stream at the header, so step back and read past the old marker and tag to
  // reach the length.
  stream_->SetPosition(current_.recordStart);
  ReadByte();
  ReadString();
  writer.WriteByte(ToByte(SaveKitCode::RecordStart));
  writer.WriteString(newTag);
  // The length counts only header and body, so it stays valid under the new tag. Renaming a
  // three-byte tag to five bytes keeps a length of 20 and just moves what follows by two bytes.
  writer.WriteInt(ReadInt());
  // Carries over the renamed record's header and body together with the records behind it.
  CopyRest(writer);
  return true;
}

}  // namespace trackway
