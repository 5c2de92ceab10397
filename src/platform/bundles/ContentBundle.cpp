// Loads a bundle from archive bytes: checks every entry's name, then inflates
// the manifest and the entries it names, each to its end so that libzip
// checks its CRC, within the limits of a phone.
#include "platform/bundles/ContentBundle.h"

#include <zip.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>

#include "platform/ui/Texture.h"

namespace tv {
namespace {

using Json = nlohmann::json;

// Turns the bytes of a zip archive into a ContentBundle, or into null with a reason. FromFile
// reads the file within a size limit and passes the bytes to FromBytes, which opens an Archive,
// checks all names, reads the manifest and then reads each listed asset. One inflation budget runs
// through all those reads. The first problem ends the load, so a caller gets a complete bundle or
// none. The lookups at the end all go through Find.
constexpr zip_int64_t kMaxEntries = 100000;
// The manifest is a short list of names and rectangles.
constexpr zip_uint64_t kMaxManifestBytes = 1u << 20;

// An archive opened over bytes that the caller keeps alive. Entries are
// inflated one by one on request, so an entry that no asset names costs
// nothing, and the recorded sizes are checked before anything is allocated.
class Archive {
 public:
  ~Archive() {
    if (archive_) zip_discard(archive_);  // also frees the source
  }

  // Must succeed before the other methods are used. The source only borrows the bytes, so they
  // have to outlive this Archive.
  bool Open(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
      *error = "empty file";
      return false;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse it when
    // they disagree.
    archive_ = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr) : nullptr;
    if (!archive_) {
      *error = std::string("not a zip archive (") + zip_error_strerror(&zerr) + ")";
      // A failed open does not take over the source, so it is still ours to free. After a
      // successful open the archive owns it.
      if (src) zip_source_free(src);
    }
    zip_error_fini(&zerr);
    return archive_ != nullptr;
  }

  // Every entry name must be a plain relative path: our bundles never hold
  // anything else, and a name that climbs out of a folder is an attack.
  bool CheckNames(std::string* error) {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    // Checked before the loop, so the set of seen names stays bounded.
    if (count < 0 || count > kMaxEntries) {
      *error = "archive has too many entries";
      return false;
    }
    std::unordered_set<std::string> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (!raw) {
        *error = "entry " + std::to_string(i) + " has no name";
        return false;
      }
      std::string name = raw;
      if (!SafeName(name)) {
        *error = "entry \"" + name + "\" has an unsafe name";
        return false;
      }
      // Entries are later found by name, and with two of the same name a lookup could reach only
      // one of them.
      if (!seen.insert(name).second) {
        *error = "duplicate entry " + name;
        return false;
      }
    }
    return true;
  }

  bool Has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

  // Inflates the entry `name` if it fits `limit` bytes and what is left of
  // `budget`, which it then takes from.
  bool Read(const std::string& name, zip_uint64_t limit, zip_uint64_t* budget,
            std::vector<std::uint8_t>* out, std::string* error) {
    // The size recorded in the archive is tested against both limits before ReadEntry allocates a
    // buffer of that size. An entry without a recorded size is refused, as there would be nothing
    // to test.
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
      *error = "entry " + name + " has no size";
      return false;
    }
    // The budget is shared by all reads of one load. With 10 MB left, a 12 MB entry is refused
    // even if its own limit is 50 MB.
    if (st.size > limit || st.size > *budget) {
      *error = "entry " + name + " expands to " + std::to_string(st.size >> 20) +
               " MB, more than a bundle may hold";
      return false;
    }
    *budget -= st.size;
    return ReadEntry(static_cast<zip_uint64_t>(index), name, st.size, out, error);
  }

 private:
  // Refuses absolute paths, backslashes, drive prefixes such as "C:" and any segment that is
  // exactly "..". So "assets/../x" fails, while "assets/a..b" passes because its dots are only
  // part of a segment.
  static bool SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || (name.size() > 1 && name[1] == ':'))
      return false;
    size_t start = 0;
    // The bound includes name.size() so that the empty segment after a trailing slash is visited
    // too; compare accepts a start equal to the length.
    while (start <= name.size()) {
      size_t slash = name.find('/', start);
      if (slash == std::string::npos) slash = name.size();
      if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
      start = slash + 1;
    }
    return true;
  }

  // Reads until libzip says the entry ended: only then does it compare the
  // CRC. An entry that inflates past its recorded size stops at once.
  bool ReadEntry(zip_uint64_t index, const std::string& name, zip_uint64_t size,
                 std::vector<std::uint8_t>* out, std::string* error) {
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) {
      *error = "cannot open entry " + name + ": " + zip_error_strerror(zip_get_error(archive_));
      return false;
    }
    // Sized once from the recorded size, which Read has already held to the limits. The loop below
    // never grows it.
    out->assign(size, 0);
    std::uint8_t scratch[64];
    size_t got = 0;
    bool ok = true;
    for (;;) {
      // Once the buffer is full, reading goes on into scratch to reach the end of the entry. For a
      // 10-byte entry, one read may fill all 10 bytes; the next goes to scratch and must return 0.
      // An empty entry starts out full and goes straight to that last read.
      bool full = got >= out->size();
      std::uint8_t* dst = full ? scratch : out->data() + got;
      size_t room = full ? sizeof scratch : out->size() - got;
      zip_int64_t n = zip_fread(file, dst, room);
      // A CRC mismatch also arrives here, as a failed read at the end of the data.
      if (n < 0) {
        *error = "entry " + name + ": " + zip_error_strerror(zip_file_get_error(file));
        ok = false;
        break;
      }
      if (n == 0) break;
      if (full) {
        *error = "entry " + name + " is longer than its recorded size";
        ok = false;
        break;
      }
      got += static_cast<size_t>(n);
    }
    // The file is closed in every case, but a close failure is reported only if no earlier error
    // has been set.
    if (zip_fclose(file) != 0 && ok) {
      *error = "entry " + name + " fails its check";
      ok = false;
    }
    // The data ended early: the rest of the buffer still holds the zeros from assign, so it must
    // not be passed on as content.
    if (ok && got != out->size()) {
      *error = "entry " + name + " is shorter than its recorded size";
      ok = false;
    }
    return ok;
  }

  zip_t* archive_ = nullptr;
};


// Returns null for a missing key, and also when the value is not an object, since find then gives
// end(). The pointer is into the JSON value and lives only as long as it does.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Accepts only whole JSON numbers that fit an int; 5.0 is a float and is refused. On failure *out
// is left as it was.
bool IntMember(const Json& object, const char* key, int* out) {
  const Json* v = Member(object, key);
  if (!v || !v->is_number_integer()) return false;
  // The parser stores non-negative whole numbers as unsigned. They are compared as unsigned first,
  // because a value above the int64 range would turn negative if read as signed. For example,
  // 3000000000 is refused here, while -1 takes the signed path below.
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
    *out = static_cast<int>(u);
    return true;
  }
  auto s = v->get<std::int64_t>();
  if (s < INT_MIN || s > INT_MAX) return false;
  *out = static_cast<int>(s);
  return true;
}

// Fills *r from one manifest sprite and checks it against the picture's size. On failure *r may be
// partly filled, so the caller has to drop it.
bool ReadRect(const Json& j, int imageW, int imageH, SpriteRect* r, std::string* why) {
  const Json* name = Member(j, "name");
  if (!j.is_object() || !name || !name->is_string()) {
    *why = "a sprite has no name";
    return false;
  }
  r->name = name->get<std::string>();
  if (!IntMember(j, "x", &r->x) || !IntMember(j, "y", &r->y) || !IntMember(j, "w", &r->w) ||
      !IntMember(j, "h", &r->h)) {
    *why = "sprite \"" + r->name + "\" has no integer x, y, w and h";
    return false;
  }
  // The sums are made in 64 bits, since x and w may each be near INT_MAX. In a 100-pixel-wide
  // image, x 90 with w 10 ends exactly at the edge and passes; w 11 does not. A width or height of
  // zero is allowed.
  if (r->x < 0 || r->y < 0 || r->w < 0 || r->h < 0 ||
      std::int64_t(r->x) + r->w > imageW || std::int64_t(r->y) + r->h > imageH) {
    *why = "sprite \"" + r->name + "\" lies outside its " + std::to_string(imageW) + "x" +
           std::to_string(imageH) + " image";
    return false;
  }
  // The pivot is optional: without it the rectangle keeps its default of 0.5, 0.5. Its values are
  // not limited to a range.
  if (const Json* pivot = Member(j, "pivot")) {
    if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
        !(*pivot)[1].is_number()) {
      *why = "sprite \"" + r->name + "\" has a bad pivot";
      return false;
    }
    r->pivotX = (*pivot)[0].get<float>();
    r->pivotY = (*pivot)[1].get<float>();
  }
  return true;
}

// Cuts the last extension: "hero.png" gives "hero" and "a.b.png" gives "a.b". A name whose only
// dot comes first, such as ".png", stays whole, so the result is not emptied.
std::string Stem(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// Takes the bytes by value, so they outlive the Archive that borrows them. Every entry is copied
// out while inflating, so the finished bundle needs neither afterwards.
std::unique_ptr<ContentBundle> ContentBundle::FromBytes(std::vector<std::uint8_t> bytes,
                                                        std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  try {
    Archive archive;
    if (!archive.Open(bytes, error) || !archive.CheckNames(error)) return nullptr;
    const std::string manifestName(bundle_format::kManifestName);
    if (!archive.Has(manifestName)) {
      *error = "no manifest.json";
      return nullptr;
    }
    // The manifest and all assets draw on this one total, so many entries that each fit their own
    // limit still cannot exceed it together.
    zip_uint64_t budget = kMaxInflatedBytes;
    std::vector<std::uint8_t> manifestBytes;
    if (!archive.Read(manifestName, kMaxManifestBytes, &budget, &manifestBytes, error)) return nullptr;
    // With exceptions off, malformed text gives a discarded value, which is tested next.
    Json manifest = Json::parse(manifestBytes.begin(), manifestBytes.end(), nullptr,
                                /*allow_exceptions=*/false);
    if (manifest.is_discarded() || !manifest.is_object()) {
      *error = "manifest.json is not a JSON object";
      return nullptr;
    }
    int format = 0;
    if (!IntMember(manifest, "format", &format) || format != bundle_format::kFormat) {
      *error = "manifest.json has an unsupported format";
      return nullptr;
    }
    const Json* bundleName = Member(manifest, "bundle");
    const Json* assets = Member(manifest, "assets");
    if (!bundleName || !bundleName->is_string() || !assets || !assets->is_array()) {
      *error = "manifest.json lacks a bundle name or an asset list";
      return nullptr;
    }

    // Filled step by step; any early return below destroys it with the assets loaded so far.
    std::unique_ptr<ContentBundle> bundle(new ContentBundle());
    bundle->name_ = bundleName->get<std::string>();
    std::unordered_set<std::string> usedFiles;
    for (const Json& j : *assets) {
      const Json* name = j.is_object() ? Member(j, "name") : nullptr;
      if (!name || !name->is_string()) {
        *error = "an asset has no name";
        return nullptr;
      }
      Asset asset;
      asset.name = name->get<std::string>();
      const std::string quoted = "asset \"" + asset.name + "\"";
      const Json* type = Member(j, "type");
      if (type && type->is_string()) asset.type = bundle_format::TypeFromName(type->get<std::string>());
      if (asset.type == AssetType::None) {
        *error = quoted + " has an unknown type";
        return nullptr;
      }
      const Json* file = Member(j, "file");
      const std::string fileName = file && file->is_string() ? file->get<std::string>() : "";
      // The insert stands last, so a file is marked as used only after the other tests pass. A
      // file serves one asset at most, which also keeps one entry from being inflated again and
      // again.
      if (fileName.empty() || fileName == manifestName || !archive.Has(fileName) ||
          !usedFiles.insert(fileName).second) {
        *error = quoted + " names no file of its own in the archive";
        return nullptr;
      }
      std::vector<std::uint8_t> entry;
      if (!archive.Read(fileName, kMaxEntryBytes, &budget, &entry, error)) return nullptr;
      // Held by shared pointer so that SharedAssetBytes can hand out the buffer without copying
      // it.
      asset.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(entry));

      // Audio skips this block: its bytes are not examined here, and it gets no size and no
      // sprites.
      if (asset.type != AssetType::Audio) {
        int w = 0, h = 0;
        if (!Texture::PngSize(asset.bytes->data(), asset.bytes->size(), &w, &h)) {
          *error = quoted + " is not a PNG image";
          return nullptr;
        }
        // The decoded picture must fit a phone's memory too.
        if (w > kMaxPictureSide || h > kMaxPictureSide ||
            std::int64_t(w) * h > kMaxPicturePixels) {
          *error = quoted + " is a " + std::to_string(w) + "x" + std::to_string(h) +
                   " picture, larger than a bundle may hold";
          return nullptr;
        }
        asset.width = w;
        asset.height = h;
        if (asset.type == AssetType::Sprite) {
          // A single picture gets one sprite covering it all, named after the asset without its
          // extension, so SheetSprites serves both kinds of picture alike.
          asset.sprites.push_back({Stem(asset.name), 0, 0, w, h, 0.5f, 0.5f});
        } else {
          const Json* sprites = Member(j, "sprites");
          if (!sprites || !sprites->is_array()) {
            *error = quoted + " has no sprite list";
            return nullptr;
          }
          for (const Json& s : *sprites) {
            SpriteRect rect;
            std::string why;
            if (!ReadRect(s, w, h, &rect, &why)) {
              *error = quoted + ": " + why;
              return nullptr;
            }
            // Sprites keep the order of the manifest.
            asset.sprites.push_back(std::move(rect));
          }
        }
      }
      // The size before push_back is the position the asset is about to take: 0 for the first, 1
      // for the second. The two steps must stay in this order, or the index would point one past
      // the asset.
      if (!bundle->index_.emplace(asset.name, bundle->assets_.size()).second) {
        *error = quoted + " is listed twice";
        return nullptr;
      }
      bundle->assets_.push_back(std::move(asset));
    }
    return bundle;
  } catch (const std::exception& e) {
    // Only allocation failures can get here; the checks above throw nothing.
    *error = std::string("cannot load bundle: ") + e.what();
    return nullptr;
  }
}

// Reads the whole file into memory, then leaves all checks of its content to FromBytes. An empty
// file gets through the reading and is refused there.
std::unique_ptr<ContentBundle> ContentBundle::FromFile(const std::string& path,
                                                       std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  size_t n;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // When file_size fails its result is a huge number, so it counts only if ec is clear. The file
  // is then still read, with the loop enforcing the limit.
  bool tooLarge = size > kMaxFileBytes && !ec;
  // One buffer of the file's size: grown chunk by chunk, a large bundle
  // would be mapped, copied and unmapped again at every doubling.
  if (!ec && !tooLarge) bytes.reserve(static_cast<size_t>(size));
  while (!tooLarge && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested again for each chunk, as the size may be unknown or the file may have grown since it
    // was asked. The test comes before the insert, so the buffer never passes the limit.
    tooLarge = bytes.size() + n > kMaxFileBytes;
    if (!tooLarge) bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before the file is closed.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || tooLarge) {
    *error = (tooLarge ? "larger than a bundle may be: " : "cannot read ") + path;
    return nullptr;
  }
  return FromBytes(std::move(bytes), error);
}

// Names come in manifest order, as copies.
std::vector<std::string> ContentBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(assets_.size());
  for (const Asset& a : assets_) names.push_back(a.name);
  return names;
}

// The index holds positions rather than pointers, so it stays right while assets_ grows during
// loading. The returned pointer is into assets_ and must not be kept beyond the bundle's life.
const ContentBundle::Asset* ContentBundle::Find(const std::string& assetName) const {
  auto it = index_.find(assetName);
  return it == index_.end() ? nullptr : &assets_[it->second];
}

bool ContentBundle::Contains(const std::string& assetName) const {
  return Find(assetName) != nullptr;
}

// None stands for an unknown name; a loaded asset never has that type, because FromBytes refuses
// it.
AssetType ContentBundle::TypeOf(const std::string& assetName) const {
  const Asset* a = Find(assetName);
  return a ? a->type : AssetType::None;
}

// The plain pointer does not keep the bytes alive. A caller that may outlast the bundle needs
// SharedAssetBytes.
const std::vector<std::uint8_t>* ContentBundle::AssetBytes(const std::string& assetName) const {
  const Asset* a = Find(assetName);
  return a ? a->bytes.get() : nullptr;
}

// The caller becomes a co-owner, so the bytes remain valid after the bundle is destroyed. Null for
// an unknown name.
std::shared_ptr<const std::vector<std::uint8_t>> ContentBundle::SharedAssetBytes(const std::string& assetName) const {
  const Asset* a = Find(assetName);
  return a ? a->bytes : nullptr;
}

// Null for audio and unknown names. A sheet with an empty sprite list gives an empty vector
// instead.
const std::vector<SpriteRect>* ContentBundle::SheetSprites(const std::string& assetName) const {
  const Asset* a = Find(assetName);
  return a && a->type != AssetType::Audio ? &a->sprites : nullptr;
}

// Leaves *width and *height untouched when it returns false, which it does for audio and unknown
// names.
bool ContentBundle::PictureSize(const std::string& assetName, int* width, int* height) const {
  const Asset* a = Find(assetName);
  if (!a || a->type == AssetType::Audio) return false;
  *width = a->width;
  *height = a->height;
  return true;
}

}  // namespace tv
