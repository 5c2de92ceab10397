// Shelf packing of sheets and the bookkeeping of a job's assets.
#include "Pack.h"

#include <algorithm>

namespace tv::content {

namespace {
// Turns drawn surfaces into PNG assets and records them in a Job, together with a thumbnail and,
// on request, an untouched copy. Single pictures go to the bundle writer, or to the loose files
// when the job has none. Sheets and clips always go to the writer, so they need a job created as a
// bundle.
constexpr int kThumb = 112;
constexpr int kSheetWidth = 2048;
constexpr int kPad = 2;  // keeps filtering from bleeding a neighbour into a sprite

SurfacePtr CopyOf(cairo_surface_t* s) {
  auto copy = std::make_unique<Surface>(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                                        cairo_image_surface_get_format(s));
  cairo_set_source_surface(copy->cr, s, 0, 0);
  // SOURCE replaces the target pixels, alpha included, instead of blending over them.
  cairo_set_operator(copy->cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(copy->cr);
  cairo_surface_flush(copy->s);
  return copy;
}
}  // namespace

// The generator is seeded from the member `name`, since `jobName` has been moved from by then;
// this relies on `name` being declared before `rng`.
Job::Job(std::string jobName, bool isBundle, std::uint64_t seed)
    : name(std::move(jobName)), rng(HashName(name, seed)) {
  if (isBundle) writer = std::make_unique<BundleWriter>(name);
}

namespace {
void AddPictureThumbed(Job& job, const std::string& name, Surface& img, int thumbHeight) {
  auto png = CompactPngBytes(img.s);
  if (job.keepDrawn) job.drawn.emplace_back(name, CopyOf(img.s));
  if (job.writer)
    job.writer->AddSprite(name, std::move(png));
  else
    job.files.emplace_back(name + ".png", std::move(png));
  job.catalog.push_back({job.name + "/" + name, Thumbnail(img.s, kThumb, thumbHeight)});
}
}  // namespace

void AddPicture(Job& job, const std::string& name, Surface& img) {
  // Integer arithmetic gives 112 * 16 / 9 = 199, a portrait box.
  AddPictureThumbed(job, name, img, kThumb * 16 / 9);
}

void AddSheet(Job& job, const std::string& sheetName, std::vector<Sprite>& sprites) {
  std::vector<SpriteRect> rects;
  int x = kPad, y = kPad, shelf = 0, width = 0;
  for (auto& sp : sprites) {
    // Three sprites of 1000 x 300 land at x 2 and 1004, then at x 2, y 304, as 2006 + 1000 + 2
    // passes 2048. A sprite too wide for any row stays at the row's start and widens the sheet
    // instead.
    if (x + sp.img->w + kPad > kSheetWidth && x > kPad) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    rects.push_back({sp.name, x, y, sp.img->w, sp.img->h});
    x += sp.img->w + kPad;
    width = std::max(width, x);
    shelf = std::max(shelf, sp.img->h);
  }
  // The size is known only once all sprites are placed, hence the second loop. The maximum keeps
  // an empty list from asking for a surface of zero width.
  Surface sheet(std::max(1, width), std::max(1, y + shelf + kPad));
  for (size_t i = 0; i < sprites.size(); ++i) {
    cairo_set_source_surface(sheet.cr, sprites[i].img->s, rects[i].x, rects[i].y);
    cairo_paint(sheet.cr);
    job.catalog.push_back({job.name + "/" + sheetName + "/" + sprites[i].name,
                           Thumbnail(sprites[i].img->s, kThumb, kThumb)});
  }
  job.writer->AddSpriteSheet(sheetName, CompactPngBytes(sheet.s), std::move(rects));
  if (job.keepDrawn) job.drawn.emplace_back(sheetName, CopyOf(sheet.s));
}

void AddSpriteFolder(Job& job, const std::string& folder, std::vector<Sprite>& sprites) {
  // Square thumbnails, as the sprites of a sheet have.
  for (auto& sp : sprites) AddPictureThumbed(job, folder + "/" + sp.name + ".png", *sp.img, kThumb);
}

void AddClip(Job& job, const std::string& name, std::vector<std::uint8_t> mp3, size_t frames,
             const std::string& use) {
  job.writer->AddAudioClip(name, std::move(mp3));
  job.clipLines.push_back(job.name + "\t" + name + "\t" + std::to_string(frames) + "\t" + use);
}

}  // namespace tv::content
