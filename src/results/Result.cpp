// Scoring a finished level once, in the panel's start hook, and creating the
// panel's figures and buttons when its animations ask for them.
#include "results/Result.h"

#include <cmath>

#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "history/History.h"
#include "platform/anim/Animator.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Template.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "playerdata/SaveManager.h"
#include "results/BonusGet.h"
#include "results/PointGet.h"
#include "results/Scoring.h"

namespace tv {
namespace {

void SetText(Text* t, std::string s) {
  if (t) t->SetText(std::move(s));
}

// Raises `entries[index]` to `stars`; false when nothing changed.
bool RaiseStars(std::vector<std::int32_t>& entries, int index, int stars, const char* what) {
  // The entry must already exist: Load pads the arrays to the highest level, and this function
  // never grows them.
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) {
    Log::Error(std::string("Result: no ") + what + " entry for number " + std::to_string(index) + "; stars not recorded");
    return false;
  }
  auto& entry = entries[static_cast<size_t>(index)];
  // Stars only go up, so a weaker replay keeps the earlier result.
  if (entry >= stars) return false;
  entry = stars;
  return true;
}

}  // namespace

Result::Result() {
  RegisterHandler("EffectSInstantiate", &Result::EffectSInstantiate);
  RegisterHandler("PointEffectInstantiate", &Result::PointEffectInstantiate);
}

void Result::Start() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) gm = o->GetComponent<GameManager>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    _saveManager = o->GetComponent<SaveManager>();
    setting = o->GetComponent<Setting>();
  }
  resultAnime = gameObject()->GetComponent<Animator>();
  // Held still until ResultSet has chosen the rank; without a round controller it stays off.
  if (resultAnime) resultAnime->SetEnabled(false);
  RateUsCount();
  LanguageSet();
  ResultSet();
}

// Counts panels across runs. From a stored 0, five panels raise the count to 5; the sixth finds 5,
// asks for the rating button and starts again at 0.
void Result::RateUsCount() {
  _rateUsTimes = PlayerPrefs::GetInt(kRateUsKey, 0);
  if (_rateUsTimes >= 5) {
    rateUsInstance = true;
    // When the template cannot be loaded, RateUsButton keeps what it held.
    if (const Template* t = Resources::LoadTemplate(rateUsPath)) RateUsButton = t;
    PlayerPrefs::SetInt(kRateUsKey, 0);
  } else {
    PlayerPrefs::SetInt(kRateUsKey, _rateUsTimes + 1);
  }
  PlayerPrefs::Save();
}

void Result::LanguageSet() {
  if (!gm) return;
  const bool challenge = gm->challenge;
  if (setting && setting->language == 1) {
    SetText(gameLevel, (challenge ? "チャレンジ " : "レベル ") + std::to_string(gm->level));
    auto font = Resources::LoadFont("Fonts/hgp");
    const struct {
      const char* object;
      const char* text;
    } labels[] = {{"CorrectCountText", "正解数"}, {"accuracyrateText", "正解率"}, {"averageReactionTimeText", "平均反応時間"}};
    // Pointers to the members themselves, so the loop both finds each caption by its object name
    // and stores it. One that is not found becomes null. In English the captions are left
    // untouched.
    Text** fields[] = {&corrects, &accuracy, &reaction};
    for (int i = 0; i < 3; ++i) {
      GameObject* o = GameObject::Find(labels[i].object);
      *fields[i] = o ? o->GetComponent<Text>() : nullptr;
      if (Text* t = *fields[i]) {
        t->SetText(labels[i].text);
        t->SetFont(font);
      }
    }
    if (gameLevel) gameLevel->SetFont(font);
  } else {
    SetText(gameLevel, (challenge ? "Challenge " : "Level ") + std::to_string(gm->level));
  }
}

// Scores in a fixed order: the figures, the rank, stars and level, the animation, then points and
// history. The record is complete before any flying figure arrives; those figures only move the
// displayed total.
void Result::ResultSet() {
  if (!gm) {
    Log::Error("Result: no round controller (tag \"GameController\"); nothing scored");
    return;
  }
  const int rounds = gm->MaxRound;
  if (rounds <= 0) Log::Error("Result: the level has no rounds; scored as no round correct");
  SetText(correctAnswers, std::to_string(gm->corrects) + "/" + std::to_string(rounds));
  acRate = AccuracyOf(gm->corrects, rounds);
  SetText(accuracyRate, ShortestText(acRate) + "%");
  averageTime = AverageOf(gm->amountReaction, rounds);
  SetText(averageReactionTime, ShortestText(averageTime) + "sec");
  fileName = "rank_set";
  Log::Info(std::to_string(gm->level) + "|" + std::to_string(gm->gameMaxLevel));

  // An average exactly equal to KPoint still counts as within the limit.
  const Rank rank = RankFor(acRate, averageTime <= static_cast<double>(gm->KPoint));
  // A rank without stars raises neither the player's level nor any star entry, though the points
  // below are still added.
  if (rank.stars > 0) RaiseProgress(rank.stars);
  BonusPoints = rank.bonus;
  // Handed to the points figure as NextSet, where it decides which buttons or bonus follow.
  NextNum = rank.next;
  SetRetryAlone = rank.retryAlone;
  auto sprite = Load(fileName, rank.sprite);
  if (rankImage) rankImage->SetSprite(sprite);
  if (rankImageAdd) rankImageAdd->SetSprite(sprite);
  if (resultAnime) {
    // The parameter is set before the animator is enabled, so it starts with the rank already
    // known.
    resultAnime->SetInteger("result", rank.parameter);
    resultAnime->SetEnabled(true);
  }
  // The last level gets no next button, so the retry button takes the middle.
  if (gm->level == gm->gameMaxLevel) SetRetryAlone = true;
  // Ten points for each correct round: 8 correct give 80, before the rank bonus.
  Points = gm->corrects * 10;

  if (!_saveManager) {
    Log::Error("Result: no player record (tag \"Setting\"); points not recorded");
    return;
  }
  // The rollover sets the month's total to zero, so it must precede AddPoints; the other way
  // round, the new points would be credited to the old month and cleared from the current one.
  _saveManager->CheckMonth();
  _saveManager->AddPoints(static_cast<std::int64_t>(Points) + BonusPoints);
  // If the write fails, the points remain in memory and saveFailing() reports it.
  _saveManager->Save();
  History::Append(HistoryEntry::FromLevel(*gm, acRate, averageTime, rank.sprite, Points + BonusPoints));
}

void Result::RaiseProgress(int stars) {
  if (!_saveManager) return;
  SaveData& save = _saveManager->save;
  // A challenge has its own stars and is no step of the level ladder.
  if (gm->challenge) {
    if (RaiseStars(save.challengeStar, gm->level, stars, "challengeStar")) _saveManager->Save();
    return;
  }
  // Only a level at or above the player's own moves the ladder, by one step: at player level 6,
  // finishing 6 gives 7, while replaying 4 changes nothing.
  if (gm->level >= save.playerLevel) save.playerLevel += 1;
  // When the stars do not rise, a raised player level is written by the Save at the end of
  // ResultSet.
  if (RaiseStars(save.star, gm->level, stars, "star")) _saveManager->Save();
}

std::shared_ptr<Sprite> Result::Load(const std::string& sheet, const std::string& spriteName) {
  std::shared_ptr<Sprite> found =
      LoadSprite(assetBundleManager ? assetBundleManager->CacheUI.get() : nullptr, sheet, spriteName);
  if (!found) Log::Warning("Result: no sprite \"" + spriteName + "\" in \"" + sheet + "\"");
  return found;
}

// The blur is moved to the front of the sibling order after the new object, so it ends up first
// and the object directly behind it in that order. Swapping the two calls would reverse them.
void Result::Place(GameObject* o, float x, float y) {
  o->transform().SetLocalPosition({x, y, 0});
  o->transform().SetRotation(0);
  o->SetAsFirstSibling();
  if (BlurTexure) BlurTexure->SetAsFirstSibling();
}

void Result::NextButtonInstantiate() {
  // Only a level of the ladder below the last one has a next level to offer; a challenge has none.
  if (!gm || gm->challenge || gm->level == gm->gameMaxLevel || !NextButton) return;
  Place(GameObject::Instantiate(*NextButton, gameObject()), 200, -500);
}

void Result::RetryButtonInstantiate() {
  // Alone, the button sits in the middle; otherwise it moves left to -200, opposite the next
  // button at 200.
  if (RetryButton) Place(GameObject::Instantiate(*RetryButton, gameObject()), SetRetryAlone ? 0.0f : -200.0f, -500);
  if (rateUsInstance) {
    RateUsButtonInstantiate();
  } else {
    Log::Info("Not instane" + std::to_string(_rateUsTimes));
  }
}

void Result::RateUsButtonInstantiate() {
  if (RateUsButton) Place(GameObject::Instantiate(*RateUsButton, gameObject()), 0, -700);
}

void Result::EffectSInstantiate() {
  // Created without a parent, unlike the panel's other pieces, and left out under reduced motion.
  if (ResultEffectS && !Animator::reducedMotion()) GameObject::Instantiate(*ResultEffectS)->transform().SetLocalPosition({0, 0, 0});
}

void Result::PointEffectInstantiate() {
  // The follow-up buttons normally come when the figure arrives. With no points or no template
  // there is no figure, so the retry button has to be made here or the panel would have none.
  if (Points <= 0 || !PointEffect) {
    RetryButtonInstantiate();
    return;
  }
  GameObject* o = GameObject::Instantiate(*PointEffect, gameObject());
  if (auto* figure = o->GetComponent<PointGet>()) {
    figure->NumSet(Points);
    // Read only when the flight has ended, so it can be set after the digits.
    figure->NextSet = NextNum;
  }
  Log::Info("here!!points" + std::to_string(Points));
  o->transform().SetLocalScale({1, 1, 1});
  Place(o, 0, -500);
}

void Result::ClassBonusInstantiate(int classNum) {
  // Class numbers 0 to 2 come from NextSet 2 to 4; anything else counts as a missing template and
  // leads to the retry button.
  const Template* t = classNum >= 0 && classNum < 3 ? ClassBonus[static_cast<size_t>(classNum)] : nullptr;
  if (Points <= 0 || !t) {
    RetryButtonInstantiate();
    return;
  }
  GameObject* o = GameObject::Instantiate(*t, gameObject());
  // The points figure has already added Points to the displayed total, so this one carries the
  // bonus alone; together they match the sum recorded in ResultSet.
  if (auto* figure = o->GetComponent<BonusGet>()) figure->AddNum = BonusPoints;
  Log::Info("here!!points" + std::to_string(Points));
  o->transform().SetLocalScale({1, 1, 1});
  Place(o, 0, -500);
}

}  // namespace tv
