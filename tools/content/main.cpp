// tolvane_content: draws, synthesises and packs all of Tolvane's content.
//   tolvane_content --out DIR [--seed N] [--contact-sheet FILE] [--screens DIR]
// Writes DIR/Android/<bundle> (the content server's layout), DIR/resources/
// <path>.png (built-in resources) and DIR/clips.tsv (every clip's length in
// sample frames). The same seed gives the same bytes: every job has its own
// generator seeded from the seed and its name, and jobs are written in a
// fixed order whatever thread ran them.
//
// What the game looks up, and where it is made:
//   "bg"                 "0.png" .. "19.png", one per band of five levels   Backgrounds
//   "challenge"          "0.png" .. "2.png"                                 Backgrounds
//   "challenge_samnail"  sheet "challengeButtonSet": "challengeButtonSet_0" (challenge 1)
//                        .. "challengeButtonSet_14"                          Thumbnails
//   "stagge_samnail"     sheet "stage_samnail": "stage_samnail_0" (level 1) .. "_99"
//   "sumnail"            sheet "sumnail", read in order: "sumnail_0".."sumnail_19" one per
//                        stage of five levels (levels 1-5 ...), "sumnail_20".."_25" one per
//                        game mode (Numbers, Geometry, Place, Shape, MovementFlash, Flash)
//   "title", "gameplay", "result"   music "0.mp3" .. "2.mp3"                Synth
//   "se"                 "0.mp3" .. "15.mp3"; see EffectName() for each use Synth
//   "shape0".."shape3"   sheets "0" .. "11" (families), sprites "0".."3"    Shapes
//   "ui" sheets (UiSheets):
//     "buttons"          "buttons_0".."buttons_9": answer key looks, 250 x 180
//     "buttons2"         "buttons2_0".."buttons2_9": cell looks in the ten candy colours
//                        (GetSprite reads sheet + "_" + number)
//     "letter"           "letter_0".."letter_7": Good, Great!, Perfect! (speed ratings
//                        0, 1, 2), Miss, Ready?, Go!, Finish!, Combo
//     "letter_ja"        the same names and words in Japanese (chosen by the language)
//     "ComboNumset", "ComboNumsetEff"  "<sheet>_0".."_9": digits and their glow, in order
//     "countdownNum"     "0".."3" (looked up by the bare digit)
//     "rank_set"         "s", "a", "b", "c", "d", "e", "f", "g"
//     "playerPictures"   "playerPictures_0".."_11": animal faces, read in order
//     "parts/<sprite>.png"  one picture each, read by the game as the sheet "parts"
//                        (so a scene decodes only the widgets it shows): logo, panel_info, panel_question,
//                        panel_grid, panel_result, panel_dialog, slot, cell, gauge_back,
//                        gauge_fill (white, tinted by the game), check, cross, star_on,
//                        star_off, cover, icon_stages, icon_challenges, icon_player,
//                        icon_settings, icon_home, icon_retry, icon_next, icon_music,
//                        icon_sound, icon_language, icon_gift, icon_lock, button_play,
//                        button_blue, button_green, button_orange, button_next_round,
//                        key_delete, key_ok, progress_back, progress_fill
//   Built-in resources (DIR/resources):
//     "texture/Geometry/0".."11": star, heart, moon, drop, leaf, bolt, cloud, bell, key,
//                        fish, mushroom, crown (Figures)
//     "texture/buttons2/0".."9": cell looks (RandomButtonSet2 never draws 0)
//     "prefabs/RateUsButton" (and "_ja", in Japanese), "prefabs/BGEffect4/9/14/19" and
//                        "prefabs/CHEffect0..2": pictures for those templates (overlay particles)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Backgrounds.h"
#include "ContactSheet.h"
#include "Mp3.h"
#include "Pack.h"
#include "Preview.h"
#include "Synth.h"
#include "Shapes.h"
#include "Thumbnails.h"
#include "UiSheets.h"

using namespace tv::content;
namespace fs = std::filesystem;

namespace {

struct JobPlan {
  std::string name;
  bool bundle;
  std::function<void(Job&)> build;
};

void BuildMusic(Job& job, MusicKind kind) {
  std::uint64_t seed = job.rng.Next();
  for (int i = 0; i < kTracksPerKind; ++i) {
    Audio a = MakeMusic(kind, i, seed);
    AddClip(job, std::to_string(i) + ".mp3", EncodeMp3(a.left, a.right, kMusicKbps), a.Frames(), "music");
  }
}

void BuildEffects(Job& job) {
  std::uint64_t seed = job.rng.Next();
  for (int i = 0; i < kEffectCount; ++i) {
    Audio a = MakeEffect(i, seed);
    AddClip(job, std::to_string(i) + ".mp3", EncodeMp3(a.left, a.right, 96), a.Frames(), EffectName(i));
  }
}

std::vector<JobPlan> AllJobs() {
  return {
      {"bg", true, BuildLevelBackgrounds},
      {"challenge", true, BuildChallengeBackgrounds},
      {"gameplay", true, [](Job& j) { BuildMusic(j, MusicKind::Gameplay); }},
      {"title", true, [](Job& j) { BuildMusic(j, MusicKind::Title); }},
      {"result", true, [](Job& j) { BuildMusic(j, MusicKind::Result); }},
      {"se", true, BuildEffects},
      {"challenge_samnail", true, BuildChallengeThumbnails},
      {"stagge_samnail", true, BuildStageThumbnails},
      {"sumnail", true, BuildMenuPictures},
      {"shape0", true, [](Job& j) { BuildShapeBundle(j, 0); }},
      {"shape1", true, [](Job& j) { BuildShapeBundle(j, 1); }},
      {"shape2", true, [](Job& j) { BuildShapeBundle(j, 2); }},
      {"shape3", true, [](Job& j) { BuildShapeBundle(j, 3); }},
      {"ui", true, BuildUi},
      {"resources", false, [](Job& j) {
         BuildUiResources(j);
         BuildOverlayPictures(j);
         BuildOpeningBackground(j);
       }},
  };
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);  // a failure shows when opening
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

int Usage() {
  std::fprintf(stderr, "usage: tolvane_content --out DIR [--seed N] [--contact-sheet FILE] [--screens DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, contact, screens;
  std::uint64_t seed = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--seed") seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--contact-sheet") contact = argv[++i];
    else if (a == "--screens") screens = argv[++i];
    else return Usage();
  }
  if (out.empty()) return Usage();
  {  // Fail before the work, not after it.
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out, ec)) {
      std::fprintf(stderr, "tolvane_content: cannot make the output folder %s\n", out.c_str());
      return 1;
    }
  }

  auto plans = AllJobs();
  std::vector<std::unique_ptr<Job>> jobs;
  for (auto& s : plans) jobs.push_back(std::make_unique<Job>(s.name, s.bundle, seed));
  std::atomic<size_t> next{0};
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < plans.size();) plans[i].build(*jobs[i]);
    });
  for (auto& t : pool) t.join();

  int failures = 0;
  fs::path root(out);
  for (auto& job : jobs) {
    if (job->writer) {
      std::string err;
      std::error_code ec;
      fs::create_directories(root / "Android", ec);
      if (!job->writer->WriteTo((root / "Android" / job->name).string(), &err)) {
        std::fprintf(stderr, "tolvane_content: bundle %s: %s\n", job->name.c_str(), err.c_str());
        ++failures;
      }
    }
    for (auto& [path, bytes] : job->files)
      if (!WriteFile(root / "resources" / path, bytes)) {
        std::fprintf(stderr, "tolvane_content: cannot write %s\n", path.c_str());
        ++failures;
      }
  }
  std::string clips;
  for (auto& job : jobs)
    for (auto& line : job->clipLines) clips += line + "\n";
  if (!WriteFile(root / "clips.tsv", std::vector<std::uint8_t>(clips.begin(), clips.end()))) ++failures;
  if (!contact.empty() && !WriteContactSheet(jobs, contact)) {
    std::fprintf(stderr, "tolvane_content: cannot write the contact sheet %s\n", contact.c_str());
    ++failures;
  }
  if (!failures && !screens.empty() && !WritePreviews(out, screens)) {
    std::fprintf(stderr, "tolvane_content: cannot write the preview screens to %s\n", screens.c_str());
    ++failures;
  }
  return failures ? 1 : 0;
}
