// The game's two languages. Every text a player sees follows the game's
// language (Setting.language: 1 Japanese, anything else English). Write each
// text once, in both languages, where it is made, with one of these:
//
//   Ja(Label(p, "Caption", "Your answer", ...), "あなたのこたえ")
//       a fixed scene or template text built in English: its LanguageSetter
//       swaps in the Japanese wording and font when it is created (an
//       optional third argument gives the Japanese font size, 0 keeps it);
//   SetWording(text, "Time's up!", "時間切れ!")
//       a text that code sets while the scene runs: text and font at once;
//   Wording("Next", "つぎへ")
//       the words alone, for a text composed with figures;
//   WordSprite("letter", "letter_0")  (widgets/Layout.h)
//       a picture that carries words: its Japanese variant in Japanese.
//
// Only what is fixed in one language stays out: debug-log lines, the name
// "Tolvane", the language switch's "ENGLISH" / "日本語" and what the player
// types.
#pragma once

#include <string>

namespace tv {

class Text;

// Whether the game speaks Japanese now.
bool JapaneseGame();
// `english` or `japanese`, by the game's language.
std::string Wording(std::string english, std::string japanese);
// Sets `text` (if any) to its wording, with the Japanese font in Japanese.
void SetWording(Text* text, std::string english, std::string japanese);
// Makes the fixed scene text `text` follow the game's language; returns it.
Text* Ja(Text* text, std::string japanese, int japaneseSize = 0);
// The record's name as shown: the new record's "Player" reads in the game's
// language; a name the player typed is shown as typed.
std::string ShownPlayerName(const std::string& recordName);
// Tells the engine's own widgets (the house advert) the game's language;
// called by the scenes' advert owners before they ask for adverts.
void PublishLanguage();

}  // namespace tv
