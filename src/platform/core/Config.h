// Settings that live outside the program: the content server's address, the
// advert identifiers and the outgoing links. Read from one JSON file shipped
// with the game (or --config FILE); command-line options override single keys.
#pragma once

#include <map>
#include <string>

namespace tv {

class Config {
 public:
  // Loads a flat JSON object of strings; keys already set by Set() keep
  // their value. Returns false with `error` set when the file is unusable.
  static bool LoadFile(const std::string& path, std::string* error);
  static std::string Get(const std::string& key, const std::string& fallback = {});
  static void Set(const std::string& key, std::string value);
  static void Clear();
  // The file shipped with the game: next to the executable, else the source tree's.
  static std::string DefaultPath();

  // The keys are the game's (base/ConfigKeys.h): the engine reads the file
  // and knows none of them.
};

}  // namespace tv
