// Contact sheet: thumbnails in rows per job, each labelled with its asset path.
#include "ContactSheet.h"

#include <algorithm>
#include <fstream>

namespace tv::content {

namespace {
// Arranges thumbnails in shelves on one sheet of fixed width, with a header above each job that
// has any, and writes the result as a PNG. A first pass only works out positions, because the
// sheet's height is known once the last shelf closes; a second pass creates the surface and paints
// from those positions. The recorded items point into the jobs' catalogs, so the catalogs must not
// change in between.
constexpr int kWidth = 2400, kCell = 124, kLabel = 26, kGap = 8, kHeader = 40;

struct Placed {
  const CatalogItem* item;
  int x, y;
};
}  // namespace

bool WriteContactSheet(const std::vector<std::unique_ptr<Job>>& jobs, const std::string& path) {
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, int>> headers;
  int y = kGap;
  for (auto& job : jobs) {
    if (job->catalog.empty()) continue;
    headers.emplace_back(job->name, y);
    y += kHeader;
    int x = kGap, shelf = 0;
    for (auto& item : job->catalog) {
      int w = std::max(kCell, item.thumb->w), h = item.thumb->h + kLabel;
      // A cell that would cross the right edge starts a new shelf below the tallest cell of the
      // last one. Cells of width 124 begin at 8, 140, 272 and so on; the 19th would begin at 2384,
      // so it wraps.
      if (x + w > kWidth) {
        x = kGap;
        y += shelf + kGap;
        shelf = 0;
      }
      placed.push_back({&item, x, y});
      x += w + kGap;
      shelf = std::max(shelf, h);
    }
    y += shelf + kGap * 3;
  }
  Surface sheet(kWidth, y);
  cairo_set_source_rgb(sheet.cr, 0.93, 0.93, 0.95);
  cairo_paint(sheet.cr);
  for (auto& [name, hy] : headers)
    DrawText(sheet.cr, name, kGap + TextWidth(sheet.cr, name, 26) / 2, hy + kHeader / 2.0, {26, pal::kInk});
  for (auto& p : placed) {
    int w = std::max(kCell, p.item->thumb->w);
    // A checkerboard shows what is transparent.
    for (int cy = 0; cy < p.item->thumb->h; cy += 8)
      for (int cx = 0; cx < w; cx += 8) {
        double v = ((cx / 8 + cy / 8) % 2) ? 0.82 : 0.9;
        cairo_set_source_rgb(sheet.cr, v, v, v);
        cairo_rectangle(sheet.cr, p.x + cx, p.y + cy, std::min(8, w - cx),
                        std::min(8, p.item->thumb->h - cy));
        cairo_fill(sheet.cr);
      }
    cairo_set_source_surface(sheet.cr, p.item->thumb->s, p.x + (w - p.item->thumb->w) / 2, p.y);
    cairo_paint(sheet.cr);
    std::string label = p.item->label;
    auto slash = label.find('/');
    if (slash != std::string::npos) label = label.substr(slash + 1);
    // The label shrinks from 13 in steps of 1 and stops at 8, whether or not it fits by then.
    double size = 13;
    while (size > 8 && TextWidth(sheet.cr, label, size) > w) size -= 1;
    DrawText(sheet.cr, label, p.x + w / 2.0, p.y + p.item->thumb->h + kLabel / 2.0,
             {size, pal::kInk});
  }
  auto png = PngBytes(sheet.s);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // An empty buffer means encoding failed; the stream's state covers both a failed open and a
  // failed write.
  return !png.empty() && static_cast<bool>(f);
}

}  // namespace tv::content
