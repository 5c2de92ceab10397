// The content generator: reproducible output, every name the game looks up,
// shape variants that stay apart, and sounds that decode to their length.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Backgrounds.h"
#include "Draw.h"
#include "Figures.h"
#include "Mp3.h"
#include "Pack.h"
#include "Shapes.h"
#include "Synth.h"
#include "Thumbnails.h"
#include "UiSheets.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/ContentBundle.h"
#include "platform/ui/Sprite.h"

namespace {

using namespace tv::content;

// The ContentOutput tests read the generator's finished output here, so it has to be built before
// they run; the ContentGenerator tests make their data in memory.
const std::string kContent = std::string(TOLVANE_BINARY_DIR) + "/content";

// Each call builds with a fresh job, so equal bytes cannot come from state left over by an earlier
// call.
std::vector<std::uint8_t> ShapeBundleBytes(int level, std::uint64_t seed) {
  Job job("shape" + std::to_string(level), true, seed);
  BuildShapeBundle(job, level);
  std::string err;
  return job.writer->ToBytes(&err);
}

TEST(ContentGenerator, SameSeedGivesSameBytes) {
  EXPECT_EQ(ShapeBundleBytes(3, 5), ShapeBundleBytes(3, 5));
  // A generator that ignored its seed would pass the line above but fail here.
  EXPECT_NE(ShapeBundleBytes(3, 5), ShapeBundleBytes(3, 6));
  Audio a = MakeEffect(0, 5), b = MakeEffect(0, 5);
  // Comparing the encoded clips covers the encoder as well: it too must give the same bytes for
  // the same samples.
  EXPECT_EQ(EncodeMp3(a.left, a.right, 96), EncodeMp3(b.left, b.right, 96));
}

// Upright bundles must differ as drawn; bundles 2 and 3 may be shown turned,
// so no variant may match another (or itself, turned) after a quarter turn.
TEST(ContentGenerator, ShapeVariantsStayDistinct) {
  // Variants are compared within one family of one bundle. The last argument asks for the quarter
  // turns too, and is true for bundles 2 and 3 only.
  for (int level = 0; level < 4; ++level)
    for (int family = 0; family < kShapeFamilies; ++family)
      EXPECT_GT(MinVariantDifference(level, family, 5, level >= 2), 0.006)
          << "bundle " << level << " family " << family;
}

// The picture modes must be playable without colour: outlines alone differ.
TEST(ContentGenerator, FiguresDifferInOutline) {
  constexpr int n = 48;
  std::vector<std::vector<std::uint8_t>> masks;
  for (int k = 0; k < kFigureCount; ++k) {
    // An A8 surface stores coverage and no colour, so the comparison can rest on the outline
    // alone.
    Surface s(n, n, CAIRO_FORMAT_A8);
    FigurePath(s.cr, k, n / 2.0, n / 2.0, n * 0.9);
    cairo_fill(s.cr);
    // Cairo may hold back drawing; the flush makes the pixels valid to read directly.
    cairo_surface_flush(s.s);
    const auto* p = cairo_image_surface_get_data(s.s);
    int stride = cairo_image_surface_get_stride(s.s);
    std::vector<std::uint8_t> m;
    // Cairo may pad its rows, so `stride` can be larger than n. Copying n bytes from each row
    // leaves a packed mask of n * n.
    for (int y = 0; y < n; ++y) m.insert(m.end(), p + y * stride, p + y * stride + n);
    masks.push_back(m);
  }
  for (int a = 0; a < kFigureCount; ++a) {
    int filled = 0;
    for (auto v : masks[a]) filled += v > 127;
    // At 48 x 48 a figure needs more than 288 of its 2304 pixels filled.
    EXPECT_GT(filled, n * n / 8) << FigureName(a) << " is too thin to read";
    for (int b = a + 1; b < kFigureCount; ++b) {
      // Pixels inside one outline only, as a share of those inside either.
      int differ = 0, either = 0;
      for (size_t i = 0; i < masks[a].size(); ++i) {
        bool in = masks[a][i] > 127, other = masks[b][i] > 127;
        differ += in != other;
        either += in || other;
      }
      // With 800 pixels inside either outline, more than 160 must lie inside only one. Two empty
      // masks would give 0 / 0, which is not a number and so fails as well.
      EXPECT_GT(static_cast<double>(differ) / either, 0.2)
          << FigureName(a) << " and " << FigureName(b) << " look alike";
    }
  }
}

// The limits on length are in sample frames: longer than 0.03 and at most 0.4 seconds. The
// loudness may lie from -19 to -13.
TEST(ContentGenerator, EffectsAreShortLevelledAndUnclipped) {
  for (int n = 0; n < kEffectCount; ++n) {
    Audio a = MakeEffect(n, 5);
    SCOPED_TRACE(EffectName(n));
    EXPECT_LE(a.Frames(), 0.4 * kSampleRate);
    EXPECT_GT(a.Frames(), 0.03 * kSampleRate);
    EXPECT_LE(Peak(a), 0.9);
    EXPECT_NEAR(Loudness(a), -16, 3);
    // A last sample far from zero would make an audible step when the clip stops.
    EXPECT_LT(std::fabs(a.left.back()), 0.01) << "ends with a click";
  }
}

// A looping track joins its end to its start without a jump larger than the
// music's own steps from one sample to the next.
TEST(ContentGenerator, MusicLoopsWithoutAClick) {
  for (MusicKind kind : {MusicKind::Title, MusicKind::Gameplay}) {
    Audio a = MakeMusic(kind, 0, 5);
    for (const auto* ch : {&a.left, &a.right}) {
      float largest = 0;
      // The largest step between neighbouring samples is the measure for the seam, where the last
      // sample is followed by the first.
      for (size_t i = 1; i < ch->size(); ++i) largest = std::max(largest, std::fabs((*ch)[i] - (*ch)[i - 1]));
      EXPECT_LE(std::fabs(ch->front() - ch->back()), largest);
      // A fixed limit as well, since music with large steps of its own would let a large jump
      // through the check above.
      EXPECT_LT(std::fabs(ch->front() - ch->back()), 0.05f);
    }
    EXPECT_GE(a.Frames(), 15 * kSampleRate);
    EXPECT_LE(Peak(a), 0.9);
  }
}

// Signal to noise of a decoded stereo S16 clip against what was encoded, at
// the best of a few sample offsets (the decoder trims the encoder's delay).
double DecodedSnr(const Audio& source, const Mix_Chunk& decoded) {
  const auto* pcm = reinterpret_cast<const Sint16*>(decoded.abuf);
  // A frame is 4 bytes, two channels of two bytes each, so 4000 bytes are 1000 frames. The shorter
  // of the two clips sets the range.
  const long frames = std::min<long>(static_cast<long>(source.Frames()), decoded.alen / 4);
  double best = -1e9;
  for (long shift = -2; shift <= 2; ++shift) {
    double signal = 0, noise = 0;
    // Leaving out 4 frames at either end keeps i + shift inside the decoded buffer for shifts from
    // -2 to 2. With 8 frames or fewer nothing is compared and the result stays at -1e9, which
    // fails any sensible limit.
    for (long i = 4; i + 4 < frames; ++i)
      for (int c = 0; c < 2; ++c) {
        double want = (c ? source.right : source.left)[static_cast<size_t>(i)];
        // Brings 16-bit samples to the range -1 to 1 that the source uses.
        double got = pcm[(i + shift) * 2 + c] / 32768.0;
        signal += want * want;
        noise += (want - got) * (want - got);
      }
    // Noise of a hundredth of the signal gives 20 dB. The floor of 1e-12 avoids a division by zero
    // when both clips are identical.
    best = std::max(best, 10 * std::log10(signal / std::max(noise, 1e-12)));
  }
  return best;
}

// The music's bit rate is a trade of download size against sound: measured
// here as the decoded loop's signal to noise, beside the rate it replaced.
TEST(ContentGenerator, MusicKeepsItsQualityWhenEncoded) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // DecodedSnr reads the chunk as native 16-bit stereo, so the device has to be opened in that
  // layout. The final 0 forbids any change of format; a resampled clip would no longer line up
  // with its source sample by sample.
  ASSERT_EQ(Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
  for (MusicKind kind : {MusicKind::Title, MusicKind::Gameplay, MusicKind::Result}) {
    Audio a = MakeMusic(kind, 0, 5);
    std::map<int, double> snr;
    for (int kbps : {kMusicKbps, 96}) {
      auto mp3 = EncodeMp3(a.left, a.right, kbps);
      // The final 1 makes the mixer close the stream. The stream only points into `mp3`, which
      // therefore has to live until the clip is decoded.
      Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
      ASSERT_TRUE(chunk) << Mix_GetError();
      snr[kbps] = DecodedSnr(a, *chunk);
      Mix_FreeChunk(chunk);
    }
    std::printf("music %d: SNR %.1f dB at %d kbit/s, %.1f dB at 96\n", static_cast<int>(kind),
                snr[kMusicKbps], kMusicKbps, snr[96]);
    EXPECT_GE(snr[kMusicKbps], 20.0) << static_cast<int>(kind);
    // The second limit is relative: if 96 kbit/s reaches 25 dB, the music's own rate must reach
    // 22.
    EXPECT_GE(snr[kMusicKbps], snr[96] - 3) << static_cast<int>(kind);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Every picture the player downloads, decoded as the game decodes it, against
// the picture as drawn: a palette may only be used where it cannot be seen.
// A picture drawn smaller than designed, through a scale, must look like the
// design shrunk: its soft shadow included, which is blurred apart from it.
TEST(ContentGenerator, APictureDrawnToScaleKeepsItsShadowToScale) {
  const Rgb colour = pal::Candy(3);
  Surface design(320, 200);
  CandyTile(design.cr, 320, 200, 12, 8, 296, 176, 36, colour, 7);
  cairo_surface_flush(design.s);
  Surface scaled(160, 100);
  // The tile below is drawn with the same numbers as the design; only this scale brings its 320 x
  // 200 units down to 160 x 100 pixels.
  cairo_scale(scaled.cr, 0.5, 0.5);
  CandyTile(scaled.cr, 320, 200, 12, 8, 296, 176, 36, colour, 7);
  cairo_surface_flush(scaled.s);
  // The reference is the full-size drawing shrunk as a finished picture, shadow and all.
  SurfacePtr shrunk = Thumbnail(design.s, 160, 100);
  int w, h;
  bool opaque;
  std::vector<std::uint8_t> want = StraightRgba(shrunk->s, &w, &h, &opaque);
  std::vector<std::uint8_t> got = StraightRgba(scaled.s, &w, &h, &opaque);
  // Psnr gets one pixel count for both buffers, so their sizes must agree first.
  ASSERT_EQ(want.size(), got.size());
  EXPECT_GE(Psnr(want.data(), got.data(), static_cast<size_t>(w) * h), 40);
}

// One bundle and the function that draws it. `name` also becomes part of the test's name, so it
// may hold only letters, digits and underscores. `build` is a plain function pointer, which a
// lambda can fill only if it captures nothing.
struct PictureJob {
  const char* name;
  void (*build)(Job&);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PictureJob; without it a failing parameter would be printed as raw bytes.
void PrintTo(const PictureJob& job, std::ostream* os) { *os << job.name; }

class ShippedPictures : public testing::TestWithParam<PictureJob> {};

TEST_P(ShippedPictures, KeepTheirQualityAsDecoded) {
  Job job(GetParam().name, true, 5);
  // Has to be set before the build, as the pictures in `job.drawn` are what the decoded ones are
  // measured against.
  job.keepDrawn = true;
  GetParam().build(job);
  std::string err;
  auto bundle = tv::ContentBundle::FromBytes(job.writer->ToBytes(&err), &err);
  ASSERT_TRUE(bundle) << err;
  // With no pictures the loop would check nothing and the test would pass.
  ASSERT_FALSE(job.drawn.empty());
  for (const auto& [name, surface] : job.drawn) {
    SCOPED_TRACE(name);
    const auto* bytes = bundle->AssetBytes(name);
    ASSERT_TRUE(bytes);
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    ASSERT_TRUE(decoded) << IMG_GetError();
    // The decoded file may use a palette or lack alpha; both sides need the same four bytes per
    // pixel to be compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    ASSERT_TRUE(rgba);
    int w, h;
    bool opaque;
    std::vector<std::uint8_t> want = StraightRgba(surface->s, &w, &h, &opaque);
    // `got` takes its size from the drawn picture, so these must stop the test before the copy
    // reads or writes rows of another size.
    ASSERT_EQ(rgba->w, w);
    ASSERT_EQ(rgba->h, h);
    std::vector<std::uint8_t> got(want.size());
    // SDL may pad its rows to `pitch` bytes, while `want` is packed at 4 * w, so the copy goes row
    // by row.
    for (int y = 0; y < h; ++y)
      std::memcpy(&got[static_cast<size_t>(y) * w * 4], static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                  static_cast<size_t>(w) * 4);
    SDL_FreeSurface(rgba);
    double psnr = Psnr(want.data(), got.data(), static_cast<size_t>(w) * h);
    std::printf("%s/%s: %dx%d, %zu bytes, PSNR %.1f dB\n", GetParam().name, name.c_str(), w, h,
                bytes->size(), psnr);
    EXPECT_GE(psnr, kShippedPsnr);
  }
}

// The shape bundles share one builder that also takes a level, so a small lambda fixes the level
// for each. The last argument names each test after its bundle instead of its index, which lets a
// single bundle be picked with a filter.
INSTANTIATE_TEST_SUITE_P(
    EveryPictureBundle, ShippedPictures,
    testing::Values(PictureJob{"bg", BuildLevelBackgrounds}, PictureJob{"challenge", BuildChallengeBackgrounds},
                    PictureJob{"challenge_samnail", BuildChallengeThumbnails},
                    PictureJob{"stagge_samnail", BuildStageThumbnails}, PictureJob{"sumnail", BuildMenuPictures},
                    PictureJob{"shape0", [](Job& j) { BuildShapeBundle(j, 0); }},
                    PictureJob{"shape1", [](Job& j) { BuildShapeBundle(j, 1); }},
                    PictureJob{"shape2", [](Job& j) { BuildShapeBundle(j, 2); }},
                    PictureJob{"shape3", [](Job& j) { BuildShapeBundle(j, 3); }}, PictureJob{"ui", BuildUi}),
    [](const testing::TestParamInfo<PictureJob>& info) { return std::string(info.param.name); });

// Uses EXPECT because GoogleTest's ASSERT macros work only in functions that return void. The
// caller gets null after a failure and must check before using it.
std::unique_ptr<tv::ContentBundle> Open(const std::string& name) {
  std::string err;
  auto b = tv::ContentBundle::FromFile(kContent + "/Android/" + name, &err);
  EXPECT_TRUE(b) << name << ": " << err;
  return b;
}

// Adds no separator of its own: "buttons_" gives "buttons_0", and an empty prefix with ".png"
// gives "0.png".
std::vector<std::string> Numbered(const std::string& prefix, int n, const std::string& suffix = "") {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i) + suffix);
  return v;
}

// The names as the reading code forms them, from a sheet or from a folder of
// pictures alike.
TEST(ContentOutput, HoldsEveryNameTheGameLooksUp) {
  struct Sheet {
    std::string bundle, sheet;
    std::vector<std::string> sprites;
  };
  std::vector<Sheet> sheets = {
      {"challenge_samnail", "challengeButtonSet", Numbered("challengeButtonSet_", 15)},
      {"stagge_samnail", "stage_samnail", Numbered("stage_samnail_", 100)},
      {"sumnail", "sumnail", Numbered("sumnail_", 20)},
      {"ui", "buttons", Numbered("buttons_", 10)},
      {"ui", "buttons2", Numbered("buttons2_", 10)},
      {"ui", "letter", Numbered("letter_", 3)},
      {"ui", "letter_ja", Numbered("letter_", 8)},  // the Japanese words, under the same names
      {"ui", "ComboNumset", Numbered("ComboNumset_", 10)},
      {"ui", "ComboNumsetEff", Numbered("ComboNumsetEff_", 10)},
      {"ui", "countdownNum", Numbered("", 4)},
      {"ui", "rank_set", {"s", "a", "b", "c", "d", "e", "f", "g"}},
      {"ui", "playerPictures", Numbered("playerPictures_", 10)},
      // The widget parts, a picture each.
      {"ui", "parts", {"logo", "panel_info", "panel_question", "panel_grid", "panel_result", "panel_dialog",
                       "slot", "cell", "gauge_back", "gauge_fill", "check", "cross", "star_on", "star_off",
                       "cover", "icon_stages", "icon_challenges", "icon_player", "icon_settings", "icon_home",
                       "icon_retry", "icon_next", "icon_music", "icon_sound", "icon_language", "icon_gift",
                       "icon_lock", "button_play", "button_blue", "button_green", "button_orange",
                       "button_next_round", "key_delete", "key_ok", "progress_back", "progress_fill"}},
  };
  // Adds 40 sheets: in each of four bundles the sheets "0" to "9", with sprites "0" to "3".
  for (int level = 0; level < 4; ++level)
    for (int f = 0; f < 10; ++f)
      sheets.push_back({"shape" + std::to_string(level), std::to_string(f), Numbered("", 4)});
  // Keeps the bundles open between sheets, so that "ui", which appears many times in the list, is
  // opened once.
  std::map<std::string, std::unique_ptr<tv::AssetBundle>> open;
  for (const auto& s : sheets) {
    auto& b = open[s.bundle];
    if (!b) {
      auto content = Open(s.bundle);
      ASSERT_TRUE(content);
      b = std::make_unique<tv::AssetBundle>(std::move(content));
    }
    std::set<std::string> names;
    for (const auto& sprite : b->LoadAllSprites(s.sheet)) names.insert(sprite->name());
    // Only missing names fail; a sheet may hold more sprites than are listed.
    for (const auto& n : s.sprites) EXPECT_TRUE(names.count(n)) << s.bundle << "/" << s.sheet << "/" << n;
  }
  struct Assets {
    std::string bundle;
    std::vector<std::string> names;
    tv::AssetType type;
  };
  // The names here carry their file extension, and each must also have the expected type: a sound
  // stored as a picture would fail.
  const Assets assets[] = {{"bg", Numbered("", 20, ".png"), tv::AssetType::Sprite},
                           {"challenge", Numbered("", 3, ".png"), tv::AssetType::Sprite},
                           {"se", Numbered("", 16, ".mp3"), tv::AssetType::Audio},
                           {"title", Numbered("", 2, ".mp3"), tv::AssetType::Audio},
                           {"gameplay", Numbered("", 2, ".mp3"), tv::AssetType::Audio},
                           {"result", Numbered("", 2, ".mp3"), tv::AssetType::Audio}};
  for (const auto& a : assets) {
    auto b = Open(a.bundle);
    ASSERT_TRUE(b);
    for (const auto& n : a.names) EXPECT_EQ(b->TypeOf(n), a.type) << a.bundle << "/" << n;
  }
  for (const auto& path : Numbered("texture/Geometry/", 10, ".png")) {
    // Loose files outside the bundles. Being able to open one is the whole check; its contents are
    // not read.
    std::ifstream f(kContent + "/resources/" + path);
    EXPECT_TRUE(f) << path;
  }
  for (const char* path : {"texture/buttons2/0.png", "texture/buttons2/1.png", "prefabs/RateUsButton.png",
                           "prefabs/RateUsButton_ja.png"}) {
    std::ifstream f(kContent + "/resources/" + path);
    EXPECT_TRUE(f) << path;
  }
}

TEST(ContentOutput, AllBundlesStayUnderFiveMegabytes) {
  // The total covers just these names, so a new bundle has to be added here to count.
  const char* names[] = {"bg", "challenge", "challenge_samnail", "gameplay", "result", "se", "stagge_samnail",
                         "sumnail", "title", "shape0", "shape1", "shape2", "shape3", "ui"};
  std::uintmax_t total = 0;
  for (const char* n : names) {
    // `ate` opens the file at its end, so tellg gives its size without reading it.
    std::ifstream f(kContent + "/Android/" + n, std::ios::binary | std::ios::ate);
    ASSERT_TRUE(f) << n;
    total += static_cast<std::uintmax_t>(f.tellg());
  }
  // The limit is decimal, 5,000,000 bytes, and the full total may reach it exactly.
  EXPECT_LE(total, 5u * 1000 * 1000);
}

// Every clip decodes through the game's audio library to the length it was made with.
TEST(ContentOutput, EveryClipDecodesToItsLength) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  // No changes allowed: the mixer then works at exactly this rate and layout.
  const int channels = 2;
  ASSERT_EQ(Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, channels, 1024, nullptr, 0), 0)
      << Mix_GetError();
  std::ifstream list(kContent + "/clips.tsv");
  ASSERT_TRUE(list);
  std::map<std::string, std::unique_ptr<tv::ContentBundle>> open;
  std::string line;
  int clips = 0;
  while (std::getline(list, line)) {
    // Each line of the list holds a bundle, a clip name and a frame count, separated by tabs.
    std::istringstream in(line);
    std::string bundle, name, frames;
    std::getline(in, bundle, '\t');
    std::getline(in, name, '\t');
    std::getline(in, frames, '\t');
    auto& b = open[bundle];
    // Clips of one bundle share an open copy. The reference points into the map, so the bundle
    // stays there for later lines.
    if (!b) b = Open(bundle);
    ASSERT_TRUE(b);
    const auto* bytes = b->AssetBytes(name);
    ASSERT_TRUE(bytes) << bundle << "/" << name;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    ASSERT_TRUE(chunk) << bundle << "/" << name << ": " << Mix_GetError();
    // `alen` counts bytes, and a frame takes 2 channels of 2 bytes: 176,400 bytes are 44,100
    // frames.
    long decoded = static_cast<long>(chunk->alen) / (channels * 2);
    // Allows two frames either way.
    EXPECT_NEAR(decoded, std::stol(frames), 2) << bundle << "/" << name;
    Mix_FreeChunk(chunk);
    ++clips;
  }
  // 16 effects and two tracks in each of three music bundles make 22. A list that is empty or cut
  // short would otherwise pass, since the loop checks only the lines it finds.
  EXPECT_GE(clips, 16 + 3 * 2);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
