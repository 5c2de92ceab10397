// Small inputs shared by the bundle tests: a PNG header of a given size, fake
// MP3 bytes, a bundle that uses every asset type, and raw archives.
#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundles/BundleWriter.h"

namespace tv::testing {

// Signature and IHDR chunk only: the reader needs the size, not the pixels.
inline std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
  for (std::uint8_t v : {8, 6, 0, 0, 0}) b.push_back(v);  // depth, RGBA, methods
  for (int i = 0; i < 4; ++i) b.push_back(0);              // chunk CRC, unchecked
  for (int i = 0; i < 64; ++i) b.push_back(std::uint8_t(i * 7));
  return b;
}

inline std::vector<std::uint8_t> FakeMp3(int seed) {
  std::vector<std::uint8_t> b = {0xff, 0xfb, 0x90, 0x64};
  for (int i = 0; i < 200; ++i) b.push_back(std::uint8_t(i * 31 + seed));
  return b;
}

inline BundleWriter SampleWriter(const std::string& name = "ui") {
  BundleWriter w(name);
  w.AddSprite("3.png", PngHeader(64, 32));
  w.AddSpriteSheet("buttons", PngHeader(512, 256),
                   {{"buttons_0", 0, 0, 256, 256, 0.5f, 0.5f},
                    {"buttons_1", 256, 0, 256, 256, 0.0f, 1.0f}});
  w.AddAudioClip("0.mp3", FakeMp3(1));
  w.AddAudioClip("名前 ../../etc/passwd", FakeMp3(2));
  return w;
}

inline std::vector<std::uint8_t> SampleBytes(const std::string& name = "ui") {
  std::string error;
  return SampleWriter(name).ToBytes(&error);
}

// An archive with exactly the given entries, for what the writer never makes.
inline std::vector<std::uint8_t> RawZip(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_source_keep(buffer);
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  for (const auto& [name, data] : entries)
    zip_file_add(za, name.c_str(), zip_source_buffer(za, data.data(), data.size(), 0), 0);
  zip_close(za);
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  std::vector<std::uint8_t> out(st.size);
  zip_source_open(buffer);
  zip_source_read(buffer, out.data(), out.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

}  // namespace tv::testing
