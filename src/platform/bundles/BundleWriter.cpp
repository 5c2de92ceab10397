// Packs assets and their manifest into a zip archive in memory. Everything
// that could vary between runs (entry order, times, compression) is fixed.
#include "platform/bundles/BundleWriter.h"

#include "platform/bundles/ContentBundle.h"

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <utility>

namespace tv {
namespace {

// 2020-01-01 00:00 local time: zip stores local DOS times, so a local
// midnight gives the same entry bytes in every time zone.
time_t FixedEntryTime() {
  std::tm tm{};
  tm.tm_year = 2020 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 1;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

std::string ZipError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// Adds one entry from a buffer that must stay alive until zip_close.
bool AddEntry(zip_t* archive, const std::string& name, const void* data, size_t size,
              zip_int32_t method, std::string* error) {
  zip_source_t* src = zip_source_buffer(archive, data, size, 0);
  if (!src) {
    *error = "cannot add " + name + ": " + ZipError(archive);
    return false;
  }
  zip_int64_t index = zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(src);
    *error = "cannot add " + name + ": " + ZipError(archive);
    return false;
  }
  auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, i, method, 0) != 0 ||
      zip_file_set_mtime(archive, i, FixedEntryTime(), 0) != 0) {
    *error = "cannot set up " + name + ": " + ZipError(archive);
    return false;
  }
  return true;
}

std::string MemberName(size_t index, AssetType type) {
  return std::string(bundle_format::kAssetFolder) + std::to_string(index) + "." +
         std::string(bundle_format::Extension(type));
}

}  // namespace

BundleWriter::BundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {}

void BundleWriter::AddSprite(const std::string& assetName, std::vector<std::uint8_t> png) {
  assets_.push_back({assetName, AssetType::Sprite, std::move(png), {}});
}

void BundleWriter::AddSpriteSheet(const std::string& assetName, std::vector<std::uint8_t> png,
                                  std::vector<SpriteRect> sprites) {
  assets_.push_back({assetName, AssetType::SpriteSheet, std::move(png), std::move(sprites)});
}

void BundleWriter::AddAudioClip(const std::string& assetName, std::vector<std::uint8_t> mp3) {
  assets_.push_back({assetName, AssetType::Audio, std::move(mp3), {}});
}

std::vector<std::uint8_t> BundleWriter::ToBytes(std::string* error) const {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();

  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; i < assets_.size(); ++i) {
    const Asset& a = assets_[i];
    nlohmann::json entry = {{"name", a.name},
                            {"type", bundle_format::TypeName(a.type)},
                            {"file", MemberName(i, a.type)}};
    if (a.type == AssetType::SpriteSheet) {
      nlohmann::json sprites = nlohmann::json::array();
      for (const SpriteRect& r : a.sprites)
        sprites.push_back({{"name", r.name}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h},
                           {"pivot", {r.pivotX, r.pivotY}}});
      entry["sprites"] = std::move(sprites);
    }
    list.push_back(std::move(entry));
  }
  nlohmann::json manifestJson = {
      {"format", bundle_format::kFormat}, {"bundle", bundleName_}, {"assets", std::move(list)}};
  // Replace, not throw, on invalid UTF-8 in a name: the writer reports no
  // exceptions, and a mangled name is still visible in the result.
  const std::string manifest =
      manifestJson.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  if (!buffer) {
    *error = std::string("cannot create archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return {};
  }
  zip_source_keep(buffer);  // read the bytes back after zip_close
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
  if (!archive) {
    *error = std::string("cannot create archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    zip_source_free(buffer);
    return {};
  }
  zip_error_fini(&zerr);

  bool ok = AddEntry(archive, std::string(bundle_format::kManifestName), manifest.data(),
                     manifest.size(), ZIP_CM_DEFLATE, error);
  // PNG and MP3 are compressed already: deflating them again costs time for nothing.
  for (size_t i = 0; ok && i < assets_.size(); ++i)
    ok = AddEntry(archive, MemberName(i, assets_[i].type), assets_[i].bytes.data(),
                  assets_[i].bytes.size(), ZIP_CM_STORE, error);
  if (!ok) {
    zip_discard(archive);
    zip_source_free(buffer);
    return {};
  }
  if (zip_close(archive) != 0) {
    *error = "cannot write archive: " + ZipError(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    return {};
  }

  std::vector<std::uint8_t> bytes;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
      zip_source_open(buffer) == 0) {
    bytes.resize(st.size);
    zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) bytes.clear();
  }
  zip_source_free(buffer);
  if (bytes.empty()) {
    *error = "cannot read back the written archive";
    return bytes;
  }
  // The reader is the one judge of a valid bundle: a tool learns at once
  // about a duplicate name or a sprite outside its sheet, not the player.
  std::string why;
  if (!ContentBundle::FromBytes(bytes, &why)) {
    *error = "bundle \"" + bundleName_ + "\" would not load: " + why;
    bytes.clear();
  }
  return bytes;
}

bool BundleWriter::WriteTo(const std::string& path, std::string* error) const {
  std::string ignored;
  if (!error) error = &ignored;
  std::vector<std::uint8_t> bytes = ToBytes(error);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot open " + path + " for writing";
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

}  // namespace tv
