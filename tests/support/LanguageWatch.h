// Watches every frame that an engine draws for texts and word pictures in the
// wrong language: in Japanese, any visible text or word picture that is
// English only; in English, any visible Japanese text. In both, a visible
// text cut off by its box.
#pragma once

#include <set>
#include <string>

namespace tv {
class Engine;
}

namespace tv::test {

// Whether `text` reads as English only: Latin words other than the few that
// a Japanese screen shows as they are (names and signs), and no Japanese.
bool EnglishOnly(const std::string& text);
bool HasJapanese(const std::string& text);

class LanguageWatch {
 public:
  // Checks each frame `engine` renders from now on, for screens in Japanese
  // (`japanese`) or in English.
  LanguageWatch(Engine& engine, bool japanese);
  ~LanguageWatch();
  LanguageWatch(const LanguageWatch&) = delete;
  LanguageWatch& operator=(const LanguageWatch&) = delete;

  // Checks the screen as it is now.
  void Check();
  // Objects left out by name (a technical reason kept as the library words it).
  void Ignore(std::string objectName) { ignored_.insert(std::move(objectName)); }

  // Each offence once, with the object's path and what is wrong.
  const std::set<std::string>& found() const { return found_; }
  // How many frames were checked.
  int frames() const { return frames_; }

 private:
  Engine& engine_;
  bool japanese_;
  int handle_;
  int frames_ = 0;
  std::set<std::string> ignored_;
  std::set<std::string> found_;
};

}  // namespace tv::test
