// The fuzzed readers, one entry each: the libFuzzer targets call them, and the
// suite replays the seed corpora and every input that once broke one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv::fuzz {

// True when the reader accepted the input (the real files the corpora are
// seeded with must be).
using Target = bool (*)(const std::uint8_t* data, std::size_t size);

bool SaveFile(const std::uint8_t* data, std::size_t size);
bool StoredSettings(const std::uint8_t* data, std::size_t size);
bool Bundle(const std::uint8_t* data, std::size_t size);
bool LevelTable(const std::uint8_t* data, std::size_t size);
bool ConfigFile(const std::uint8_t* data, std::size_t size);
bool Markup(const std::uint8_t* data, std::size_t size);

// By the target's name ("save", "prefs", "bundle", "levels", "config",
// "markup"); null for another name.
Target Find(std::string_view name);

// Once per process, before the first input: headless audio for the clips.
void Prepare();

}  // namespace tv::fuzz
