/*
 * Builds a record image in a stream and stores it at the settings' location. A record is written
 * front to back with a zero in its length field, which is filled in once the terminator is out, so
 * header, body, terminator and length must come in that order. With encryption on, the body goes
 * to a second writer in memory and comes back as one counted block, while tag and type hashes stay
 * plain. The set of written tags ties records to saving: a merge copies only old records whose
 * tags are not in it.
 */
#include "storage/save_kit_writer.h"

#include <cstring>
#include <limits>

#include "platform/storage/file_system.h"
#include "platform/text/utf.h"
#include "storage/save_kit_cipher.h"
#include "storage/save_kit_reader.h"

namespace trackway {

namespace msg = storage_config::msg;
using storage_detail::LogError;

// The settings are shared with the caller, not copied: Encrypt, for one, is read again for each
// record, so a change between two records takes effect.
SaveKitWriter::SaveKitWriter(std::shared_ptr<SaveKitSettings> settings) : settings_(std::move(settings)) {
  if (!settings_) throw SaveKitNullReferenceException("no settings for the storage call");
  stream_ = SaveKitStream::Create(settings_, true);
}

SaveKitWriter::~SaveKitWriter() { Dispose(); }

// May be called more than once, and the destructor calls it again. Nothing that uses the stream
// may follow it.
void SaveKitWriter::Dispose() { stream_.reset(); }

std::unique_ptr<SaveKitWriter> SaveKitWriter::Create(std::shared_ptr<SaveKitSettings> settings) {
  return std::make_unique<SaveKitWriter>(std::move(settings));
}
std::unique_ptr<SaveKitWriter> SaveKitWriter::Create(const std::string& identifier) {
  return Create(SaveKitSettings::FromIdentifier(identifier));
}
std::unique_ptr<SaveKitWriter> SaveKitWriter::Create(const std::string& identifier,
                                                     const SaveKitSettings& settings) {
  return Create(settings.CloneWithIdentifier(identifier));
}

// ---------------------------------------------------------------------------------------------------------
// Encoding

void SaveKitWriter::WriteRaw(const uint8_t* data, size_t size) {
  // An empty vector may hand over a null pointer, so the stream is not called for zero bytes.
  if (size == 0) return;
  stream_->Inner->Write(data, size);
}

// Shifting makes the order independent of the host: 0x1234 in 2 bytes goes out as 34 12. The
// buffer limits bytes to 8.
void SaveKitWriter::WriteLittleEndian(uint64_t v, int bytes) {
  uint8_t buffer[8];
  for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<uint8_t>(v >> (8 * i));
  WriteRaw(buffer, static_cast<size_t>(bytes));
}

void SaveKitWriter::WriteChar(char16_t v) {
  const std::string bytes = Utf::EncodeUnit(v);
  WriteRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Stores the bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
void SaveKitWriter::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  WriteUInt(bits);
}

void SaveKitWriter::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  WriteULong(bits);
}

void SaveKitWriter::WriteDecimal(const Decimal& v) {
  for (uint32_t w : v.GetBits()) WriteUInt(w);
}

// Seven bits a byte, lowest first, with the high bit set while more follow. 300 (0x12C) gives AC,
// then 300 >> 7 = 2 gives 02; zero still takes one byte.
void SaveKitWriter::Write7BitCount(uint32_t n) {
  while (n >= 0x80) {
    WriteByte(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  WriteByte(static_cast<uint8_t>(n));
}

// The prefix counts UTF-8 bytes, not characters. The size is checked first, so a refused text
// leaves no prefix behind.
void SaveKitWriter::WriteString(const std::string& utf8) {
  if (utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw SaveKitArgumentException("a text too long to store");
  Write7BitCount(static_cast<uint32_t>(utf8.size()));
  WriteRaw(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void SaveKitWriter::WriteCount(size_t n) {
  if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw SaveKitArgumentException("a collection too large to store");
  WriteInt(static_cast<int32_t>(n));
}

// ---------------------------------------------------------------------------------------------------------
// Records

void SaveKitWriter::WriteHeader(const std::string& tag, SaveKitCode code, const SaveKitTypeSerializer* value,
                                const SaveKitTypeSerializer* key) {
  if (!value) {
    LogError(msg::kNoSerializerForRecord, tag);
    return;
  }
  WriteByte(ToByte(SaveKitCode::RecordStart));
  WriteString(tag);
  // The body's size is not known yet, so WriteLength comes back to this place to overwrite the
  // zero.
  lengthPosition_ = stream_->Position();
  WriteInt(0);
  if (settings_->Encrypt)
    WriteByte(
        ToByte(settings_->EncryptionType != 0 ? SaveKitCode::EncryptedXor : SaveKitCode::EncryptedCipher));
  // A single value is marked by having no kind byte; other kinds put theirs before the type hash.
  if (code != SaveKitCode::Single) WriteByte(ToByte(code));
  WriteByte(ToByte(SaveKitCode::TypeHash));
  WriteInt(value->Hash);
  if (key) WriteInt(key->Hash);
}

void SaveKitWriter::WriteTerminator() { WriteByte(ToByte(SaveKitCode::RecordEnd)); }

void SaveKitWriter::WriteLength() {
  const int64_t end = stream_->Position();
  stream_->SetPosition(lengthPosition_);
  // Counts what follows the 4-byte length field, terminator included. A plain single value with a
  // 4-byte body gives 1 (TypeHash) + 4 (hash) + 4 + 1 (terminator) = 10.
  WriteInt(static_cast<int32_t>(end - lengthPosition_ - 4));
  // Back to the end, or the next record would overwrite this one's content.
  stream_->SetPosition(end);
  lengthPosition_ = 0;
}

void SaveKitWriter::WriteRecordChecked(const std::string& tag, SaveKitCode code, const SerializerPtr& value,
                                       const SerializerPtr& key, const Body& plainBody, bool needsKey) {
  if (!value || (needsKey && !key)) {
    LogError(msg::kNoSerializerForRecord, tag);
    // The tag counts as written although no bytes were, so a later merge leaves out the old record
    // of this tag as well.
    writtenTags_.insert(tag);
    refusedRecord_ = true;
    return;
  }
  const int64_t recordStart = stream_->Position();
  try {
    WriteHeader(tag, code, value.get(), key.get());
    WriteBodyWith(plainBody);
    WriteTerminator();
    WriteLength();
  } catch (...) {
    // An unfinished record never stays in the image.
    stream_->SetLength(recordStart);
    stream_->SetPosition(recordStart);
    lengthPosition_ = 0;
    throw;
  }
  // Marked only after success: if a record throws, its tag is not added here, and a merge can
  // still carry the old record over.
  writtenTags_.insert(tag);
}

void SaveKitWriter::WriteElement(const std::any& value, const SaveKitTypeSerializer* serializer,
                                 const std::string& typeName) {
  if (!serializer) {
    LogError(msg::kNoSerializerForElement, typeName);
    return;
  }
  serializer->Write(value, *this);
}

std::unique_ptr<SaveKitWriter> SaveKitWriter::CreateEncryptionWriter() const {
  auto s = SaveKitSettings::CtorWithLocation(SaveKitLocation::Memory);
  // Keeps the body from being encrypted twice: WriteBodyWith on this writer takes the plain
  // branch. The encryption type is still copied, because TransformBody chooses by it and must
  // match the marker in the outer record's header.
  s->Encrypt = false;
  s->EncryptionType = settings_->EncryptionType;
  // Meshes inside the encrypted body are written with the caller's mesh flags.
  s->SaveNormals = settings_->SaveNormals;
  s->SaveUV = settings_->SaveUV;
  s->SaveUV2 = settings_->SaveUV2;
  s->SaveTangents = settings_->SaveTangents;
  s->SaveSubmeshes = settings_->SaveSubmeshes;
  s->SaveSkinning = settings_->SaveSkinning;
  s->SaveColors = settings_->SaveColors;
  s->MeshFlagCount = settings_->MeshFlagCount;
  return Create(s);
}

// Works on a copy of the image, so this writer's own stream keeps the plain bytes.
std::vector<uint8_t> SaveKitWriter::TransformBody(const std::string& password) {
  auto* memory = dynamic_cast<SaveKitMemoryStream*>(stream_.get());
  if (!memory) throw SaveKitNullReferenceException("only a memory image can be transformed");
  std::vector<uint8_t> bytes = memory->GetBytes();
  if (settings_->EncryptionType != 0)
    SaveKitXor::Apply(bytes, password);
  else
    SaveKitCipher(password, 0).Encrypt(bytes);
  return bytes;
}

void SaveKitWriter::WriteBodyWith(const Body& plainBody) {
  if (!settings_->Encrypt) {
    plainBody(*this);
    return;
  }
  std::unique_ptr<SaveKitWriter> sub = CreateEncryptionWriter();
  // The body writes to the writer it is given, so if it throws here, none of it has reached the
  // outer stream.
  plainBody(*sub);
  const std::vector<uint8_t> bytes = sub->TransformBody(settings_->Password);
  // Counted after the transform, so the number is right even where encryption changes the length.
  WriteCount(bytes.size());
  WriteRaw(bytes);
}

// ---------------------------------------------------------------------------------------------------------
// Saving

void SaveKitWriter::Save(bool merge) {
  // Cleared so that an earlier merge on this writer cannot suppress this store. Only a completed
  // merge sets it, so Save(false) goes on to Store.
  imageUnchanged_ = false;
  if (merge && stream_->Exists()) MergeOldRecords();
  // Storing the same bytes again would cost the disk's flushes and change nothing a load can see.
  if (imageUnchanged_) return;
  // A merged image holds the old records already: adding it behind them would store them twice.
  stream_->Store(merge);
}

namespace {
bool SameBytes(const SaveKitByteStream& a, const SaveKitByteStream& b) {
  if (a.Length() != b.Length()) return false;
  if (a.Length() == 0) return true;
  // A stream without a data pointer counts as different, which at worst costs a store that was not
  // needed.
  return a.Data() && b.Data() && std::memcmp(a.Data(), b.Data(), static_cast<size_t>(a.Length())) == 0;
}
}  // namespace

bool SaveKitWriter::MergeOldRecords() {
  // Declared outside the try so that it can be released before the damaged image is set aside.
  // Exceptions other than the three caught below leave through Save before Store is reached.
  std::unique_ptr<SaveKitReader> reader;
  try {
    reader = SaveKitReader::Create(settings_);
    const bool replaced = reader->CopyRecordsExcept(writtenTags_, *this);
    // Images in memory only: comparing one in a file would cost the read that the rewrite was to save.
    imageUnchanged_ = SameBytes(*stream_->Inner, reader->image());
    return replaced;
  } catch (const SaveKitInvalidDataException&) {
  } catch (const SaveKitEndOfStreamException&) {
  } catch (const SaveKitFormatException&) {
  }
  // The old image is damaged: the whole records copied so far stay, the damaged image is kept beside the
  // location, and the new image is stored in its place.
  reader.reset();
  const std::string kept = stream_->KeepDamagedImage();
  LogError(msg::kDamagedImageKept, settings_->Path.Identifier, kept);
  return false;
}

// Renaming a tag to itself skips the clash check, since the record would otherwise clash with
// itself. A missing old tag also passes it, and RenameRecord's answer is returned.
bool SaveKitWriter::RenameTag(const std::string& oldTag, const std::string& newTag) {
  std::unique_ptr<SaveKitReader> reader = SaveKitReader::Create(settings_);
  // A record that already holds the new tag would hide the renamed one from every load: refused, as a move
  // onto an existing file is.
  if (newTag != oldTag && reader->TagExists(oldTag) && reader->TagExists(newTag))
    throw IOError(storage_detail::Format(msg::kRenameOntoExistingTag, storage_detail::PrintableText(oldTag),
                                         settings_->Path.Identifier, storage_detail::PrintableText(newTag)));
  return reader->RenameRecord(oldTag, newTag, *this);
}

}  // namespace trackway
