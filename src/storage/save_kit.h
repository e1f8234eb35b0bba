#pragma once
// The save storage's facade: typed saves and loads by identifier ("progress.dat?tag=score"), whole-image and
// raw loads, and the file, tag and raw-data operations. Every call makes its own settings (from the
// identifier, or a copy of the caller's settings with the identifier parsed in), its own writer or reader,
// and releases them before it returns, also when it fails.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture_2d.h"
#include "storage/save_kit_audio_load.h"
#include "storage/save_kit_data.h"
#include "storage/save_kit_file_ops.h"
#include "storage/save_kit_header_codes.h"
#include "storage/save_kit_math_serializers.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_settings.h"
#include "storage/save_kit_value_serializers.h"
#include "storage/save_kit_writer.h"

namespace trackway {

class TextAsset;

namespace storage_detail {
template <class>
inline constexpr bool kAlwaysFalse = false;

// The typed load of a value of type T under a tag: a single value, or the collection kind that T names,
// read as the collection loads (LoadArray, LoadDictionary and the others) read it.
template <class T>
struct LoadAs {
  static T Read(SaveKitReader& r, const std::string& tag) {
    if constexpr (SaveKitKindOf<T>::value == SaveKitCode::Single)
      return r.Read<T>(tag);
    else
      static_assert(kAlwaysFalse<T>,
                    "SaveKit::Load cannot load this collection type: load a std::map or std::unordered_map "
                    "with LoadDictionary, a std::set with LoadHashSet (as std::unordered_set), and a vector "
                    "with another allocator with LoadArray");
  }
};
template <class E>
struct LoadAs<std::vector<E>> {
  static std::vector<E> Read(SaveKitReader& r, const std::string& tag) { return r.ReadArray<E>(tag); }
};
template <class E>
struct LoadAs<SaveKitArray2D<E>> {
  static SaveKitArray2D<E> Read(SaveKitReader& r, const std::string& tag) { return r.Read2DArray<E>(tag); }
};
template <class E>
struct LoadAs<SaveKitArray3D<E>> {
  static SaveKitArray3D<E> Read(SaveKitReader& r, const std::string& tag) { return r.Read3DArray<E>(tag); }
};
template <class E>
struct LoadAs<SaveKitList<E>> {
  static SaveKitList<E> Read(SaveKitReader& r, const std::string& tag) { return r.ReadList<E>(tag); }
};
template <class K, class V>
struct LoadAs<SaveKitDictionary<K, V>> {
  static SaveKitDictionary<K, V> Read(SaveKitReader& r, const std::string& tag) {
    return r.ReadDictionary<K, V>(tag);
  }
};
template <class E>
struct LoadAs<std::unordered_set<E>> {
  static std::unordered_set<E> Read(SaveKitReader& r, const std::string& tag) {
    return r.ReadHashSet<E>(tag);
  }
};
template <class E>
struct LoadAs<std::queue<E>> {
  static std::queue<E> Read(SaveKitReader& r, const std::string& tag) { return r.ReadQueue<E>(tag); }
};
template <class E>
struct LoadAs<std::stack<E>> {
  static std::stack<E> Read(SaveKitReader& r, const std::string& tag) { return r.ReadStack<E>(tag); }
};
}  // namespace storage_detail

class SaveKit {
 public:
  // Set once the serialisers are registered; until then the first settings object or lookup registers them.
  static inline bool Initialised = false;
  // The start-up registration of the serialisers (on first use).
  static void Bootstrap();

  // ---- Typed save: a single value or any collection kind, chosen by the value's type ----
  template <class T>
  static void Save(const T& value, const std::string& identifier) {
    SaveWith(value, SaveKitSettings::FromIdentifier(identifier));
  }
  template <class T>
  static void Save(const T& value, const std::string& identifier, const SaveKitSettings& settings) {
    SaveWith(value, settings.CloneWithIdentifier(identifier));
  }

  // ---- Typed loads: a single value, or (for a collection type) the stored collection ----
  template <class T>
  static T Load(const std::string& identifier) {
    return WithReader(
        SaveKitSettings::FromIdentifier(identifier),
        [](SaveKitReader& r, const std::string& tag) { return storage_detail::LoadAs<T>::Read(r, tag); });
  }
  template <class T>
  static T Load(const std::string& identifier, const SaveKitSettings& settings) {
    return WithReader(settings.CloneWithIdentifier(identifier), [](SaveKitReader& r, const std::string& tag) {
      return storage_detail::LoadAs<T>::Read(r, tag);
    });
  }
  template <class T>
  static T LoadWithSettings(const std::string& identifier, const SaveKitSettings& settings) {
    return Load<T>(identifier, settings);
  }
  template <class T>
  static void LoadInto(const std::string& identifier, T& target) {
    WithReader(SaveKitSettings::FromIdentifier(identifier), [&](SaveKitReader& r, const std::string& tag) {
      r.ReadInto<T>(tag, target);
      return 0;
    });
  }
  template <class T>
  static void LoadInto(const std::string& identifier, T& target, const SaveKitSettings& settings) {
    WithReader(settings.CloneWithIdentifier(identifier), [&](SaveKitReader& r, const std::string& tag) {
      r.ReadInto<T>(tag, target);
      return 0;
    });
  }
  template <class T>
  static std::vector<T> LoadArray(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadArray<T>(t); });
  }
  template <class T>
  static std::vector<T> LoadArray(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s, [](SaveKitReader& r, const std::string& t) { return r.ReadArray<T>(t); });
  }
  template <class T>
  static void LoadArrayInto(const std::string& identifier, std::vector<T>& target) {
    LoadKind(identifier, nullptr, [&](SaveKitReader& r, const std::string& t) {
      r.ReadArrayInto<T>(t, target);
      return 0;
    });
  }
  template <class T>
  static void LoadArrayInto(const std::string& identifier, std::vector<T>& target, const SaveKitSettings& s) {
    LoadKind(identifier, &s, [&](SaveKitReader& r, const std::string& t) {
      r.ReadArrayInto<T>(t, target);
      return 0;
    });
  }
  template <class T>
  static SaveKitArray2D<T> Load2DArray(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.Read2DArray<T>(t); });
  }
  template <class T>
  static SaveKitArray2D<T> Load2DArray(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s,
                    [](SaveKitReader& r, const std::string& t) { return r.Read2DArray<T>(t); });
  }
  template <class T>
  static SaveKitArray3D<T> Load3DArray(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.Read3DArray<T>(t); });
  }
  template <class T>
  static SaveKitArray3D<T> Load3DArray(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s,
                    [](SaveKitReader& r, const std::string& t) { return r.Read3DArray<T>(t); });
  }
  template <class K, class V>
  static SaveKitDictionary<K, V> LoadDictionary(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadDictionary<K, V>(t); });
  }
  template <class K, class V>
  static SaveKitDictionary<K, V> LoadDictionary(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadDictionary<K, V>(t); });
  }
  template <class T>
  static SaveKitList<T> LoadList(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadList<T>(t); });
  }
  template <class T>
  static SaveKitList<T> LoadList(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s, [](SaveKitReader& r, const std::string& t) { return r.ReadList<T>(t); });
  }
  template <class T>
  static void LoadListInto(const std::string& identifier, std::vector<T>& target) {
    LoadKind(identifier, nullptr, [&](SaveKitReader& r, const std::string& t) {
      r.ReadListInto<T>(t, target);
      return 0;
    });
  }
  template <class T>
  static void LoadListInto(const std::string& identifier, std::vector<T>& target, const SaveKitSettings& s) {
    LoadKind(identifier, &s, [&](SaveKitReader& r, const std::string& t) {
      r.ReadListInto<T>(t, target);
      return 0;
    });
  }
  template <class T>
  static std::unordered_set<T> LoadHashSet(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadHashSet<T>(t); });
  }
  template <class T>
  static std::unordered_set<T> LoadHashSet(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadHashSet<T>(t); });
  }
  template <class T>
  static std::queue<T> LoadQueue(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadQueue<T>(t); });
  }
  template <class T>
  static std::queue<T> LoadQueue(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s, [](SaveKitReader& r, const std::string& t) { return r.ReadQueue<T>(t); });
  }
  template <class T>
  static std::stack<T> LoadStack(const std::string& identifier) {
    return LoadKind(identifier, nullptr,
                    [](SaveKitReader& r, const std::string& t) { return r.ReadStack<T>(t); });
  }
  template <class T>
  static std::stack<T> LoadStack(const std::string& identifier, const SaveKitSettings& s) {
    return LoadKind(identifier, &s, [](SaveKitReader& r, const std::string& t) { return r.ReadStack<T>(t); });
  }

  // ---- Untyped loads ----
  // The value under the identifier's tag as its record describes it; none when absent (no error line).
  static std::any LoadObject(const std::string& identifier);
  static std::any LoadObject(const std::string& identifier, const SaveKitSettings& settings);
  // Every record of the location by tag.
  static SaveKitData LoadAll(const std::string& identifier);
  static SaveKitData LoadAll(const std::string& identifier, const SaveKitSettings& settings);
  // Every byte stored at the location.
  static std::vector<uint8_t> LoadRaw(const std::string& identifier);
  static std::vector<uint8_t> LoadRaw(const std::string& identifier, const SaveKitSettings& settings);

  // ---- Raw saves and appends: the bytes as they are, no record ----
  static void SaveRaw(const std::vector<uint8_t>& bytes, const std::string& identifier);
  static void SaveRaw(const std::vector<uint8_t>& bytes, const std::string& identifier,
                      const SaveKitSettings& settings);
  static void SaveRaw(const std::string& text, const std::string& identifier);
  static void SaveRaw(const std::string& text, const std::string& identifier,
                      const SaveKitSettings& settings);
  static void SaveRaw(const TextAsset& asset, const std::string& identifier);
  static void SaveRaw(const TextAsset& asset, const std::string& identifier, const SaveKitSettings& settings);
  static void AppendRaw(const std::vector<uint8_t>& bytes, const std::string& identifier);
  static void AppendRaw(const std::vector<uint8_t>& bytes, const std::string& identifier,
                        const SaveKitSettings& settings);
  static void AppendRaw(const std::string& text, const std::string& identifier);
  static void AppendRaw(const std::string& text, const std::string& identifier,
                        const SaveKitSettings& settings);
  static void AppendRaw(const TextAsset& asset, const std::string& identifier);
  static void AppendRaw(const TextAsset& asset, const std::string& identifier,
                        const SaveKitSettings& settings);

  // ---- Images and audio ----
  // Writes the texture as PNG bytes (a name with another extension is logged and written all the same). A
  // texture of no width or height stores nothing and raises SaveKitNullReferenceException.
  static void SaveImage(const Texture2D& texture, const std::string& identifier);
  // A new texture from the stored image; SaveKitImageException when its bytes do not decode.
  static TexturePtr LoadImage(const std::string& identifier);
  static TexturePtr ImageFromBytes(const std::vector<uint8_t>& bytes);
  // Starts reading an audio file on the net worker and returns at once; the clip is ready when the
  // operation is done (co_await it).
  static std::shared_ptr<SaveKitAudioLoad> LoadAudio(const std::string& identifier);

  // ---- File, tag and folder operations ----
  static void BuildTagIndex(const std::string& identifier);
  static bool Exists(const std::string& identifier);
  static bool ExistsWithSettings(const std::string& identifier, const SaveKitSettings& settings);
  static void Delete(const std::string& identifier);
  static void DeleteWithSettings(const std::string& identifier, const SaveKitSettings& settings);
  static void DeleteDefaultFolder();
  // Keeps the damaged image of the identifier's location beside it (a file as "<file>.corrupt-<n>"), as a
  // save over a damaged image does; answers where (empty when the location holds nothing to keep).
  static std::string KeepDamaged(const std::string& identifier);
  static void Rename(const std::string& identifier, const std::string& newIdentifier);
  static void RenameWithSettings(const std::string& identifier, const std::string& newIdentifier,
                                 const SaveKitSettings& settings);
  static std::vector<std::string> GetFiles(const std::string& identifier);
  static std::vector<std::string> GetFiles(const std::string& identifier, const SaveKitSettings& settings);
  static std::vector<std::string> GetFiles(const std::string& identifier, const std::string& pattern);
  static std::vector<std::string> GetFolders(const std::string& identifier);
  static std::vector<std::string> GetFolders(const std::string& identifier, const SaveKitSettings& settings);
  static std::vector<std::string> GetTags(const std::string& identifier);
  static std::vector<std::string> GetTags(const std::string& identifier, const SaveKitSettings& settings);

 private:
  template <class T>
  static void SaveWith(const T& value, const std::shared_ptr<SaveKitSettings>& settings) {
    auto writer = SaveKitWriter::Create(settings);
    writer->WriteAny(value, settings->tag());
    if (writer->refusedRecord())
      throw SaveKitUnsupportedTypeException(
          storage_detail::Format(storage_config::msg::kNoSerializerForRecord, settings->tag()));
    writer->Save(true);
  }
  template <class F>
  static auto WithReader(const std::shared_ptr<SaveKitSettings>& settings, F&& read) {
    auto reader = SaveKitReader::Create(settings);
    return read(*reader, settings->tag());
  }
  template <class F>
  static auto LoadKind(const std::string& identifier, const SaveKitSettings* settings, F&& read) {
    return WithReader(
        settings ? settings->CloneWithIdentifier(identifier) : SaveKitSettings::FromIdentifier(identifier),
        std::forward<F>(read));
  }
  static void StoreRaw(const std::vector<uint8_t>& bytes, const std::shared_ptr<SaveKitSettings>& settings,
                       bool append);
};

}  // namespace trackway
