#include "support/LanguageWatch.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"

namespace tv::test {
namespace {

// Read the same on a Japanese screen: the game's and its sister game's
// names, the points unit, the reaction time's unit and the close cross.
const std::set<std::string> kSameInJapanese = {"Tolvane", "Mardle", "P", "sec", "X"};

std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The pictures that carry English words: the English sheet of rating and
// round words, and the rate-us button's picture.
bool EnglishWordPicture(const Sprite& sprite) {
  const std::string& texture = sprite.texture() ? sprite.texture()->name() : std::string();
  const std::string sheet = "/letter";
  const bool letterSheet =
      texture.size() >= sheet.size() && texture.compare(texture.size() - sheet.size(), sheet.size(), sheet) == 0;
  return letterSheet || sprite.name() == "RateUsButton";
}

}  // namespace

bool HasJapanese(const std::string& text) {
  // Lead bytes of the three-byte sequences of kana, kanji and full-width forms.
  for (unsigned char c : text) {
    if (c >= 0xE3 && c <= 0xEF) return true;
  }
  return false;
}

bool EnglishOnly(const std::string& text) {
  if (HasJapanese(text)) return false;
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c)) {
      word += static_cast<char>(c);
      continue;
    }
    if (!word.empty() && !kSameInJapanese.count(word)) return true;
    word.clear();
  }
  return false;
}

LanguageWatch::LanguageWatch(Engine& engine, bool japanese)
    : engine_(engine), japanese_(japanese), handle_(engine.AddSystem(FramePhase::Render, [this] { Check(); })) {}

LanguageWatch::~LanguageWatch() { engine_.RemoveSystem(handle_); }

void LanguageWatch::Check() {
  ++frames_;
  engine_.ForEachObject([this](GameObject& o) {
    if (!o.activeInHierarchy() || ignored_.count(o.name())) return true;
    if (Text* t = o.GetComponent<Text>(); t && t->enabled() && t->alpha() > 0.02f && !t->text().empty()) {
      const bool wrong = japanese_ ? EnglishOnly(t->text()) : HasJapanese(t->text()) && t->text() != "日本語";
      if (wrong) found_.insert(PathOf(o) + ": \"" + t->text() + (japanese_ ? "\" is English only" : "\" is Japanese"));
      const TextLayoutResult& layout = t->Layout();
      if (layout.visibleCharacterCount < layout.characterCount) {
        found_.insert(PathOf(o) + ": \"" + t->text() + "\" does not fit its box");
      }
    }
    if (japanese_) {
      Image* image = o.GetComponent<Image>();
      if (image && image->enabled() && image->alpha() > 0.02f && image->sprite() &&
          EnglishWordPicture(*image->sprite())) {
        found_.insert(PathOf(o) + ": the picture " + image->sprite()->name() + " carries English words");
      }
    }
    return true;
  });
}

}  // namespace tv::test
