// Reads sprites back out of the bundles (so the previews show exactly what
// was packed) and lays them out as the look-and-feel guide describes.
#include "Preview.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Draw.h"
#include "platform/bundles/ContentBundle.h"

namespace tv::content {

namespace {
// Composes sample game screens on a 1080 x 1920 canvas and saves each as a PNG of half that size.
// WritePreviews builds the screens one after another through a single Library, which loads bundles
// and pictures on first use and keeps them for the later screens. The helpers draw the parts that
// several screens share, such as the info bar and the gauge. Things drawn later cover earlier
// ones, so each screen starts with its background.
constexpr int kW = 1080, kH = 1920;

struct PngReader {
  const std::vector<std::uint8_t>* bytes;
  size_t pos = 0;
};
// Cairo needs exactly `length` bytes per call, so a request beyond the end fails as a whole rather
// than delivering a part.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy(r->bytes->begin() + static_cast<long>(r->pos), r->bytes->begin() + static_cast<long>(r->pos + length), data);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// Finds pictures by bundle, asset and sprite name and draws them centred on a point. It owns the
// decoded surfaces until it is destroyed, so the pointers from Image() must not be destroyed by a
// caller. Failed pictures are kept as null entries, which cairo_surface_destroy ignores.
class Library {
 public:
  explicit Library(std::string dir) : dir_(std::move(dir)) {}
  ~Library() {
    for (auto& [k, s] : images_) cairo_surface_destroy(s);
  }
  // A sprite of a sheet, or a whole picture asset / resource when `sprite` is empty.
  bool Draw(cairo_t* cr, const std::string& bundle, const std::string& asset, const std::string& sprite,
            double cx, double cy, double scale = 1, double alpha = 1) {
    // A folder of pictures read as one sheet: the sprite is a picture of its own.
    if (!sprite.empty() && bundle != "resources") {
      // Sprite "1" of asset "3" is looked up as "3/1.png" first. The nested call passes an empty
      // sprite name, so it cannot come back here.
      const std::string own = asset + "/" + sprite + ".png";
      if (const ContentBundle* b = Bundle(bundle); b && b->Contains(own)) {
        return Draw(cr, bundle, own, "", cx, cy, scale, alpha);
      }
    }
    cairo_surface_t* img = Image(bundle, asset);
    if (!img) return false;
    int x = 0, y = 0, w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    if (!sprite.empty()) {
      // The bundle is loaded by now, because Image() has just read from it. For "resources" the
      // sprite name must be empty, as those loose files have no bundle entry and no sprite list.
      const auto* rects = bundles_[bundle]->SheetSprites(asset);
      const SpriteRect* found = nullptr;
      // The search runs to the end, so of two sprites with the same name the last one is drawn.
      for (const auto& r : *rects)
        if (r.name == sprite) found = &r;
      if (!found) {
        std::fprintf(stderr, "preview: no sprite %s/%s/%s\n", bundle.c_str(), asset.c_str(), sprite.c_str());
        return false;
      }
      x = found->x, y = found->y, w = found->w, h = found->h;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, -w / 2.0, -h / 2.0, w, h);
    cairo_clip(cr);
    // Shifts the whole sheet so that the wanted sprite fills the clip: for x 304 and width 100 the
    // image starts at -50 - 304 = -354, which puts its column 304 on the clip's left edge at -50.
    // The clip hides the neighbours.
    cairo_set_source_surface(cr, img, -w / 2.0 - x, -h / 2.0 - y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
  }

 private:
  cairo_surface_t* Image(const std::string& bundle, const std::string& asset) {
    std::string key = bundle + "/" + asset;
    if (auto it = images_.find(key); it != images_.end()) return it->second;
    std::vector<std::uint8_t> bytes;
    if (bundle == "resources") {
      std::ifstream f(dir_ + "/resources/" + asset + ".png", std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(f), {});
    } else {
      const ContentBundle* b = Bundle(bundle);
      if (!b) return nullptr;
      if (const auto* p = b->AssetBytes(asset)) bytes = *p;
    }
    // A resource file that cannot be opened also ends up here, with no bytes. Storing the null
    // means that later draws of the same name return at once without reading again.
    if (bytes.empty()) return images_[key] = nullptr;
    PngReader r{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &r);
    // On bad data cairo returns a surface in an error state, not null, so the status has to be
    // checked.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      s = nullptr;
    }
    return images_[key] = s;
  }
  const ContentBundle* Bundle(const std::string& bundle) {
    auto& b = bundles_[bundle];
    // A bundle that fails to load leaves its entry null, so the next request tries the file again
    // and prints the message again.
    if (!b) {
      std::string err;
      b = ContentBundle::FromFile(dir_ + "/Android/" + bundle, &err);
      if (!b) std::fprintf(stderr, "preview: %s: %s\n", bundle.c_str(), err.c_str());
    }
    return b.get();
  }
  std::string dir_;
  std::map<std::string, std::unique_ptr<ContentBundle>> bundles_;
  std::map<std::string, cairo_surface_t*> images_;
};

TextStyle Ink(double size) { return {size, pal::kInk}; }
// The outline is a half-transparent brown whose width follows the text: 6 pixels at size 100.
TextStyle White(double size) { return {size, Rgb{1, 1, 1}, Rgb{0.32, 0.13, 0, 0.5}, size * 0.06}; }

void InfoBar(Library& lib, cairo_t* cr, const std::string& round, const std::string& title, int correct) {
  lib.Draw(cr, "ui", "parts", "panel_info", kW / 2.0, 200);
  DrawText(cr, round, 190, 192, Ink(60));
  DrawText(cr, title, kW / 2.0, 192, Ink(64));
  lib.Draw(cr, "ui", "parts", "check", 820, 192, 0.6);
  DrawText(cr, std::to_string(correct), 900, 192, Ink(60));
}

void Gauge(Library& lib, cairo_t* cr, double share, const std::string& seconds) {
  lib.Draw(cr, "ui", "parts", "gauge_back", 500, 330);
  // The game tints the white fill; the preview does the same with a mask.
  cairo_save(cr);
  // `share` is meant to be 0 to 1. The full bar runs from x 80 to 920, so 0.62 shows 520.8 pixels
  // and ends near 601.
  cairo_rectangle(cr, 80, 300, 840 * share, 60);
  cairo_clip(cr);
  // The white fill goes into a group of its own, and only the group's alpha is used as the mask.
  // Painting green through it keeps the rounded shape and soft edges of the sprite.
  cairo_push_group(cr);
  lib.Draw(cr, "ui", "parts", "gauge_fill", 500, 330);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  SetColor(cr, pal::kGreen);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_restore(cr);
  DrawText(cr, seconds, 985, 330, Ink(52));
}

void Keypad(Library& lib, cairo_t* cr, const int looks[12]) {
  const char* labels[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
  // Three columns and four rows: key 4 sits at x 540, y 1274. Positions 9 and 11 are the delete
  // and OK keys, so their entries in `looks` are not read.
  for (int i = 0; i < 12; ++i) {
    double x = 270 + (i % 3) * 270, y = 1060 + (i / 3) * 214;
    if (i == 9) lib.Draw(cr, "ui", "parts", "key_delete", x, y);
    else if (i == 11) lib.Draw(cr, "ui", "parts", "key_ok", x, y);
    else {
      // The look belongs to the position, not to the digit: "0" is at position 10 and takes
      // looks[10].
      lib.Draw(cr, "ui", "buttons", "buttons_" + std::to_string(looks[i]), x, y);
      DrawText(cr, labels[i], x, y - 6, White(84));
    }
  }
}

void Save(Surface& s, const std::string& path, bool& ok) {
  Surface half(kW / 2, kH / 2, CAIRO_FORMAT_RGB24);
  // The scale has to come before the source is set, since cairo fixes a source to the coordinates
  // in force at that moment; set afterwards, it would not shrink the picture.
  cairo_scale(half.cr, 0.5, 0.5);
  cairo_set_source_surface(half.cr, s.s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(half.cr), CAIRO_FILTER_GOOD);
  cairo_paint(half.cr);
  auto png = PngBytes(half.s);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // One failure keeps `ok` false for good, yet the later screens are still written. A path that
  // could not be opened shows up here as a failed stream.
  ok = ok && !png.empty() && static_cast<bool>(f);
}
}  // namespace

// Returns true only if every screen was encoded and written. The results of Draw are not looked
// at, so a missing picture leaves a gap in its screen without changing the return value. Each
// screen has its own block, which frees its full-size surface before the next one begins.
bool WritePreviews(const std::string& contentDir, const std::string& outDir) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);  // a failure shows when saving
  Library lib(contentDir);
  bool ok = true;
  const int looks[12] = {7, 4, 1, 8, 0, 6, 3, 9, 2, 0, 5, 0};

  {  // Numbers, answer phase
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "2.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "4/10", "Level 12", 3);
    Gauge(lib, s.cr, 0.62, "6.2");
    lib.Draw(s.cr, "ui", "parts", "panel_question", kW / 2.0, 600);
    DrawText(s.cr, "Your answer", kW / 2.0, 440, {40, Hex(0x9A7A60)});
    const int digits[3] = {3, 0, 7}, colours[3] = {0, 6, 3};
    for (int i = 0; i < 4; ++i) {
      // The four places are at x 270, 450, 630 and 810; the last one stays an empty slot, as an
      // answer still being typed.
      double x = 270 + i * 180;
      if (i < 3) {
        lib.Draw(s.cr, "ui", "buttons2", "buttons2_" + std::to_string(colours[i]), x, 620, 0.62);
        DrawText(s.cr, std::to_string(digits[i]), x, 612, White(120));
      } else {
        lib.Draw(s.cr, "ui", "parts", "slot", x, 620);
      }
    }
    Keypad(lib, s.cr, looks);
    Save(s, outDir + "/level_numbers.png", ok);
  }
  {  // Geometry, answer phase
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "1.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "2/10", "Level 7", 1);
    Gauge(lib, s.cr, 0.8, "8.0");
    lib.Draw(s.cr, "ui", "parts", "panel_question", kW / 2.0, 600);
    DrawText(s.cr, "Your answer", kW / 2.0, 440, {40, Hex(0x9A7A60)});
    const int pics[3] = {0, 2, 1};
    for (int i = 0; i < 4; ++i) {
      double x = 270 + i * 180;
      lib.Draw(s.cr, "ui", "parts", "slot", x, 620);
      if (i < 3) lib.Draw(s.cr, "resources", "texture/Geometry/" + std::to_string(pics[i]), "", x, 620, 0.7);
    }
    for (int i = 0; i < 6; ++i) {
      double x = 270 + (i % 3) * 270, y = 1100 + (i / 3) * 240;
      lib.Draw(s.cr, "ui", "parts", "cell", x, y, 0.8);
      lib.Draw(s.cr, "resources", "texture/Geometry/" + std::to_string(i), "", x, y, 0.9);
    }
    lib.Draw(s.cr, "ui", "parts", "key_delete", 270, 1600);
    lib.Draw(s.cr, "ui", "parts", "key_ok", 810, 1600);
    Save(s, outDir + "/level_geometry.png", ok);
  }
  {  // Place, question phase
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "4.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "2/10", "Level 23", 1);
    lib.Draw(s.cr, "ui", "parts", "panel_grid", kW / 2.0, 820);
    // Maps a cell, counted row by row from 0, to the look of its tile. Cell 6 is column 2 of row
    // 1, so its tile lands at x 615, y 730.
    const std::map<int, int> marked = {{1, 4}, {6, 0}, {8, 7}, {11, 2}, {14, 9}};
    for (int c = 0; c < 16; ++c) {
      double x = 315 + (c % 4) * 150, y = 580 + (c / 4) * 150;
      auto it = marked.find(c);
      if (it != marked.end()) lib.Draw(s.cr, "ui", "buttons2", "buttons2_" + std::to_string(it->second), x, y, 0.52);
      else lib.Draw(s.cr, "ui", "parts", "cell", x, y, 0.5);
    }
    DrawText(s.cr, "Remember the cells!", kW / 2.0, 1400, White(60));
    Save(s, outDir + "/level_place.png", ok);
  }
  {  // Shape, answer phase
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "7.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "6/10", "Level 38", 5);
    Gauge(lib, s.cr, 0.45, "4.5");
    lib.Draw(s.cr, "ui", "parts", "panel_question", kW / 2.0, 600);
    DrawText(s.cr, "Which one was it?", kW / 2.0, 600, Ink(64));
    for (int i = 0; i < 4; ++i) {
      double x = 320 + (i % 2) * 440, y = 1080 + (i / 2) * 440;
      lib.Draw(s.cr, "ui", "parts", "panel_dialog", x, y, 0.46);
      // Draw accepts these sprites either as single pictures such as "3/0.png" or as entries of a
      // sheet named "3".
      lib.Draw(s.cr, "shape2", "3", std::to_string(i), x, y - 6, 1.0);
    }
    Save(s, outDir + "/level_shape.png", ok);
  }
  {  // MovementFlash, answer phase with two cells pressed
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "10.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "9/10", "Level 52", 7);
    Gauge(lib, s.cr, 0.7, "7.0");
    lib.Draw(s.cr, "ui", "parts", "panel_grid", kW / 2.0, 1020, 0.9);
    for (int c = 0; c < 9; ++c) {
      double x = 290 + (c % 3) * 250, y = 770 + (c / 3) * 250;
      // Cell 2, top right, carries the first press and cell 4, in the middle, the second.
      if (c == 2 || c == 4) {
        lib.Draw(s.cr, "ui", "buttons2", "buttons2_" + std::string(c == 2 ? "5" : "8"), x, y, 0.82);
        DrawText(s.cr, c == 2 ? "1" : "2", x, y - 6, White(110));
      } else {
        lib.Draw(s.cr, "ui", "parts", "cell", x, y, 0.8);
      }
    }
    Save(s, outDir + "/level_movementflash.png", ok);
  }
  {  // Flash, question phase: one item in one place
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "13.png", "", kW / 2.0, kH / 2.0);
    InfoBar(lib, s.cr, "3/10", "Level 67", 2);
    lib.Draw(s.cr, "ui", "parts", "panel_question", kW / 2.0, 640);
    lib.Draw(s.cr, "ui", "buttons2", "buttons2_1", kW / 2.0, 640, 1.25);
    DrawText(s.cr, "8", kW / 2.0, 628, White(180));
    lib.Draw(s.cr, "ui", "letter", "letter_1", kW / 2.0, 1120, 0.9);
    // Drawn before the number at the same point, so that it shows behind it, at 80 percent
    // opacity.
    lib.Draw(s.cr, "ui", "ComboNumsetEff", "ComboNumsetEff_3", kW / 2.0, 1320, 1, 0.8);
    lib.Draw(s.cr, "ui", "ComboNumset", "ComboNumset_3", kW / 2.0, 1320);
    lib.Draw(s.cr, "ui", "letter", "letter_7", kW / 2.0, 1470, 0.6);
    Save(s, outDir + "/level_flash.png", ok);
  }
  {  // Title
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "16.png", "", kW / 2.0, kH / 2.0);
    lib.Draw(s.cr, "ui", "parts", "panel_info", kW / 2.0, 200);
    DrawText(s.cr, "12,480 P", 300, 192, Ink(60));
    lib.Draw(s.cr, "ui", "parts", "star_on", 700, 192, 0.6);
    DrawText(s.cr, "37/300", 850, 192, Ink(56));
    lib.Draw(s.cr, "ui", "parts", "logo", kW / 2.0, 520);
    DrawText(s.cr, "memory training", kW / 2.0, 660, Ink(48));
    lib.Draw(s.cr, "ui", "parts", "button_play", kW / 2.0, 940);
    DrawText(s.cr, "PLAY", kW / 2.0, 905, White(120));
    DrawText(s.cr, "Level 13", kW / 2.0, 1000, White(52));
    const char* icons[4] = {"stages", "challenges", "player", "settings"};
    const char* names[4] = {"Stages", "Challenges", "Player", "Settings"};
    for (int i = 0; i < 4; ++i) {
      lib.Draw(s.cr, "ui", "parts", std::string("icon_") + icons[i], 180 + i * 240, 1320);
      DrawText(s.cr, names[i], 180 + i * 240, 1460, Ink(40));
    }
    lib.Draw(s.cr, "sumnail", "sumnail", "sumnail_2", 300, 1640, 0.9);
    lib.Draw(s.cr, "sumnail", "sumnail", "sumnail_23", 780, 1640, 0.9);
    Save(s, outDir + "/title.png", ok);
  }
  {  // Result, rank S
    Surface s(kW, kH, CAIRO_FORMAT_RGB24);
    lib.Draw(s.cr, "bg", "2.png", "", kW / 2.0, kH / 2.0);
    // Dims the background only: it must follow the background and precede the panel, or the panel
    // would be darkened as well.
    cairo_set_source_rgba(s.cr, 0.2, 0.1, 0.05, 0.35);
    cairo_paint(s.cr);
    lib.Draw(s.cr, "ui", "parts", "panel_result", kW / 2.0, 860);
    DrawText(s.cr, "Level 12", kW / 2.0, 270, Ink(84));
    lib.Draw(s.cr, "ui", "rank_set", "s", kW / 2.0, 520, 0.9);
    // The stars stand at x 360, 540 and 720, with the middle one larger.
    for (int i = 0; i < 3; ++i) lib.Draw(s.cr, "ui", "parts", "star_on", 360 + i * 180, 780, i == 1 ? 1.1 : 0.9);
    const char* rows[3][2] = {{"Correct", "10/10"}, {"Accuracy", "100%"}, {"Avg. reaction", "2.31sec"}};
    for (int i = 0; i < 3; ++i) {
      DrawText(s.cr, rows[i][0], 300, 950 + i * 95, {44, Hex(0x9A7A60)});
      DrawText(s.cr, rows[i][1], 800, 950 + i * 95, Ink(52));
    }
    DrawText(s.cr, "+100", kW / 2.0, 1290, {96, pal::Candy(0), Rgb{1, 1, 1}, 5});
    lib.Draw(s.cr, "ui", "parts", "button_blue", 330, 1460);
    DrawText(s.cr, "Retry", 330, 1452, White(64));
    lib.Draw(s.cr, "ui", "parts", "button_green", 750, 1460);
    DrawText(s.cr, "Next", 750, 1452, White(64));
    lib.Draw(s.cr, "resources", "prefabs/RateUsButton", "", kW / 2.0, 1700, 0.8);
    Save(s, outDir + "/result.png", ok);
  }
  return ok;
}

}  // namespace tv::content
