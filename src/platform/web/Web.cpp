// The browser side of Web.h: JavaScript called through EM_JS; the page's
// pre-run script (web/pre.js) mounts the data folder and defines the sync.
#include "platform/web/Web.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"

EM_JS(void, tolvane_persist, (), {
  if (Module.tolvanePersist) Module.tolvanePersist();
});

EM_JS(void, tolvane_open_url, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

namespace tv::web {
namespace {

struct WholeFont {
  std::vector<std::pair<char32_t, char32_t>> ranges;  // sorted, closed
  std::string url;
  std::string cutFile;  // the packed font it replaces
  bool asked = false;
};

// The fetch callbacks and the glyph handler are plain functions that carry no state, so they share
// the font's record through this one object.
WholeFont& Whole() {
  static WholeFont font;
  return font;
}

constexpr const char* kWholeFile = "/tolvane/fonts/whole.ttf";

// Finds the first range that starts after `c` and tests the end of the one before it. With
// 4e00-4e05 and 4e10-4e12, 4e03 steps back to the first and is covered, while 4e08 does too but
// lies past its end. The ranges must be sorted and must not overlap.
bool Covers(const WholeFont& f, char32_t c) {
  auto it = std::upper_bound(f.ranges.begin(), f.ranges.end(), c,
                             [](char32_t v, const std::pair<char32_t, char32_t>& r) { return v < r.first; });
  return it != f.ranges.begin() && c <= std::prev(it)->second;
}

void Arrived(emscripten_fetch_t* f) {
  std::ofstream out(kWholeFile, std::ios::binary | std::ios::trunc);
  out.write(f->data, static_cast<std::streamsize>(f->numBytes));
  // Closing flushes the last bytes, so the test below also catches a write that fails only then,
  // and the file is complete before the font is switched to it.
  out.close();
  emscripten_fetch_close(f);
  if (!out) {
    Log::Warning(std::string("Font: cannot keep the whole Japanese font in ") + kWholeFile);
    return;
  }
  Font::ReplaceFile(Whole().cutFile, kWholeFile);
  Engine::MarkCanvasDirty();
  Log::Info("Font: the whole Japanese font is in");
}

void Failed(emscripten_fetch_t* f) {
  // Once a page: the missing characters stay boxes rather than fetching again each frame.
  Log::Warning("Font: the whole Japanese font could not be fetched (status " + std::to_string(f->status) + ")");
  emscripten_fetch_close(f);
}

void Missing(char32_t c) {
  WholeFont& f = Whole();
  if (f.asked || !Covers(f, c)) return;
  // Set before the fetch starts and never cleared, so further missing characters start no second
  // one.
  f.asked = true;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = Arrived;
  attr.onerror = Failed;
  emscripten_fetch(&attr, f.url.c_str());
}

}  // namespace

void PersistData() { tolvane_persist(); }

void OpenUrl(const char* url) { tolvane_open_url(url); }

void UseWholeFontOnDemand(const char* coverageFile, const char* url) {
  WholeFont& f = Whole();
  std::ifstream in(coverageFile);
  std::string line;
  while (std::getline(in, line)) {
    unsigned long lo = 0, hi = 0;
    // "4e00-4e05" reads two numbers; "3000" reads one and becomes the range 3000-3000. Blank lines
    // and reversed ranges are skipped.
    int n = std::sscanf(line.c_str(), "%lx-%lx", &lo, &hi);
    if (n == 1) hi = lo;
    if (n >= 1 && lo <= hi) f.ranges.emplace_back(char32_t(lo), char32_t(hi));
  }
  std::sort(f.ranges.begin(), f.ranges.end());
  std::shared_ptr<Font> japanese = Font::Load("Fonts/hgp");
  if (f.ranges.empty() || !japanese) {
    Log::Warning(std::string("Font: no list of the whole Japanese font's characters in ") + coverageFile);
    return;
  }
  f.url = url;
  f.cutFile = japanese->filePath();
  // Registered last, once the ranges, address and file to replace are all in place for Missing and
  // Arrived.
  Font::SetMissingGlyphHandler(Missing);
}

}  // namespace tv::web
