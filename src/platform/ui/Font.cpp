// Font faces through SDL2_ttf (no video needed), with the per-size caches that
// keep text layout cheap enough to run on every console message.
#include "platform/ui/Font.h"

#include <SDL2/SDL_ttf.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "platform/core/Log.h"

namespace tv {
namespace {

constexpr const char* kQuicksandBold = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr const char* kIpaPGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

struct Resource {
  std::string_view name;
  const char* file;
};
constexpr Resource kResources[] = {
    {"Fonts/hgp", kIpaPGothic},
    {"Fonts/Quicksand-Bold", kQuicksandBold},
};

// Fonts live as long as the process: a text may hold one until exit.
std::unordered_map<std::string, std::shared_ptr<Font>>& Registry() {
  static auto* fonts = new std::unordered_map<std::string, std::shared_ptr<Font>>();
  return *fonts;
}

bool EnsureTtf() {
  // Initialised once and never quit here, so faces stay valid whoever else
  // pairs TTF_Init with TTF_Quit.
  static bool ok = [] {
    if (TTF_Init() != 0) {
      Log::Error(std::string("Font: TTF_Init failed: ") + TTF_GetError());
      return false;
    }
    return true;
  }();
  return ok;
}

// Far beyond any size the canvas shows; a wild size from bad data would
// otherwise have FreeType render glyphs of gigabytes.
constexpr int kMaxPixelSize = 2048;

std::function<void(char32_t)>& MissingGlyphHandler() {
  static auto* handler = new std::function<void(char32_t)>();
  return *handler;
}

unsigned& FontGeneration() {
  static unsigned generation = 0;
  return generation;
}

uint64_t BitmapKey(int pixelSize, int outline) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(pixelSize)) << 32) |
         static_cast<uint32_t>(outline);
}

}  // namespace

// Each face opened from the file itself would read its tables again, and
// every glyph through small reads and seeks; one read-only mapping serves
// them all from memory, paged in as used and shared with the system's cache.
struct Font::MappedFile {
  const void* data = nullptr;
  size_t size = 0;
  ~MappedFile() {
#ifndef __EMSCRIPTEN__
    if (data) munmap(const_cast<void*>(data), size);
#endif
  }
  // Null with the reason in `error` when the file cannot be mapped.
  static std::unique_ptr<MappedFile> Open(const std::string& path, std::string* error) {
#ifndef __EMSCRIPTEN__
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = std::strerror(errno);
      return nullptr;
    }
    struct stat st {};
    void* at = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX) {
      at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    *error = at == MAP_FAILED ? (st.st_size > 0 ? std::strerror(errno) : "not a font file") : "";
    close(fd);
    if (at == MAP_FAILED) return nullptr;
    auto file = std::make_unique<MappedFile>();
    file->data = at;
    file->size = static_cast<size_t>(st.st_size);
    return file;
#else
    (void)path;
    *error = "";
    return nullptr;  // the browser's files open as they are
#endif
  }
};

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    auto f = std::make_shared<Font>("Fonts/Quicksand-Bold", kQuicksandBold, Load("Fonts/hgp"));
    Registry()["Fonts/Quicksand-Bold"] = f;
    return f;
  }();
  return font;
}

std::shared_ptr<Font> Font::Load(std::string_view path) {
  std::string key(path);
  auto& fonts = Registry();
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  if (key == "Fonts/Quicksand-Bold") return Default();

  const char* file = nullptr;
  for (const auto& r : kResources) {
    if (r.name == path) file = r.file;
  }
  std::shared_ptr<Font> font;
  if (file || !path.starts_with("Fonts/")) {
    font = std::make_shared<Font>(key, file ? std::string(file) : key);
    if (!font->valid()) font.reset();
  } else {
    Log::Error("Font: unknown font resource " + key);
  }
  fonts[key] = font;  // a failure is remembered so it is logged once
  return font;
}

std::vector<std::string> Font::MissingResources() {
  std::vector<std::string> missing;
  for (const auto& r : kResources) {
    std::shared_ptr<Font> font = r.name == "Fonts/Quicksand-Bold" ? Default() : Load(r.name);
    if (!font || !font->valid()) missing.push_back(std::string(r.name) + " (" + r.file + ")");
  }
  return missing;
}

void Font::SetMissingGlyphHandler(std::function<void(char32_t)> handler) {
  MissingGlyphHandler() = std::move(handler);
}

void Font::ReplaceFile(const std::string& filePath, const std::string& newFilePath) {
  Default();  // registered like the others
  for (auto& [name, font] : Registry()) {
    if (font && font->filePath_ == filePath) font->Reopen(newFilePath);
  }
  ++FontGeneration();
}

unsigned Font::Generation() { return FontGeneration(); }

void Font::Reopen(std::string filePath) {
  if (TTF_WasInit()) {
    for (auto& [key, face] : faces_) {
      if (face) TTF_CloseFont(face);
    }
  }
  faces_.clear();
  file_.reset();
  sizes_.clear();
  provided_.clear();
  bitmaps_.clear();
  openFailed_ = false;
  filePath_ = std::move(filePath);
}

Font::Font(std::string name, std::string filePath, std::shared_ptr<Font> fallback)
    : name_(std::move(name)), filePath_(std::move(filePath)), fallback_(std::move(fallback)) {}

Font::~Font() {
  // After someone's final TTF_Quit the library has freed every face already.
  if (!TTF_WasInit()) return;
  for (auto& [key, face] : faces_) {
    if (face) TTF_CloseFont(face);
  }
}

bool Font::valid() { return Face(32) != nullptr; }

TTF_Font* Font::Face(int pixelSize, int outline) {
  if (openFailed_ || pixelSize <= 0) return nullptr;
  auto key = std::make_pair(pixelSize, outline);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  if (pixelSize > kMaxPixelSize) {
    Log::Error("Font: size " + std::to_string(pixelSize) + " px is too large for " + name_);
    faces_.emplace(key, nullptr);  // logged once
    return nullptr;
  }
  if (!EnsureTtf()) {
    openFailed_ = true;
    return nullptr;
  }
  TTF_Font* face = nullptr;
  std::string why;
#ifndef __EMSCRIPTEN__
  if (!file_) file_ = MappedFile::Open(filePath_, &why);
  if (file_) {
    face = TTF_OpenFontRW(SDL_RWFromConstMem(file_->data, static_cast<int>(file_->size)), 1, pixelSize);
  }
#else
  face = TTF_OpenFont(filePath_.c_str(), pixelSize);
#endif
  if (!face) {
    Log::Error("Font: cannot open " + filePath_ + ": " + (why.empty() ? std::string(TTF_GetError()) : why));
    openFailed_ = true;
    return nullptr;
  }
  // Light hinting keeps advances close to the outline's, so a text laid out
  // at one size lines up when drawn at another.
  TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(face, outline);
  faces_.emplace(key, face);
  return face;
}

// A file replaced anywhere can change which face draws a character this font
// falls back for: advances and glyphs taken from the old face go.
void Font::DropStaleGlyphs() {
  if (glyphsGeneration_ == FontGeneration()) return;
  glyphsGeneration_ = FontGeneration();
  sizes_.clear();
  bitmaps_.clear();
}

Font::SizeCache& Font::Size(int pixelSize) {
  DropStaleGlyphs();
  auto [it, inserted] = sizes_.try_emplace(pixelSize);
  SizeCache& size = it->second;
  if (inserted) {
    std::fill(std::begin(size.ascii), std::end(size.ascii), int16_t{-1});
    if (TTF_Font* face = Face(pixelSize)) {
      size.metrics.ascent = TTF_FontAscent(face);
      size.metrics.height = TTF_FontHeight(face);
      size.metrics.lineSkip = TTF_FontLineSkip(face);
    }
  }
  return size;
}

const Font::LineMetrics& Font::Metrics(int pixelSize) { return Size(pixelSize).metrics; }

bool Font::ProvidesHere(char32_t c) {
  if (auto it = provided_.find(c); it != provided_.end()) return it->second;
  TTF_Font* face = Face(32);
  bool has = face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(c)) != 0;
  provided_.emplace(c, has);
  return has;
}

bool Font::Provides(char32_t c) {
  return ProvidesHere(c) || (fallback_ && fallback_->Provides(c));
}

Font* Font::Owner(char32_t c) {
  if (c < 128 || ProvidesHere(c)) return this;
  if (fallback_ && fallback_->Provides(c)) return fallback_->Owner(c);
  if (const auto& handler = MissingGlyphHandler()) handler(c);
  return this;
}

int Font::Advance(char32_t c, int pixelSize) {
  SizeCache& size = Size(pixelSize);
  if (c < 128 && size.ascii[c] >= 0) return size.ascii[c];
  if (c >= 128) {
    if (auto it = size.advances.find(c); it != size.advances.end()) return it->second;
  }
  int advance = 0;
  Font* owner = Owner(c);
  if (TTF_Font* face = owner->Face(pixelSize)) {
    int minx, maxx, miny, maxy;
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) {
      advance = 0;
    }
  }
  if (c < 128) {
    size.ascii[c] = static_cast<int16_t>(advance);
  } else {
    size.advances.emplace(c, advance);
  }
  return advance;
}

std::pair<int, int> Font::Bearings(char32_t c, int pixelSize) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_Font* face = Owner(c)->Face(pixelSize);
  if (!face || TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) {
    return {0, 0};
  }
  return {minx, advance - maxx};
}

const Font::GlyphBitmap& Font::Bitmap(char32_t c, int pixelSize, int outline) {
  DropStaleGlyphs();
  auto key = std::make_pair(BitmapKey(pixelSize, outline), c);
  if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;
  GlyphBitmap& out = bitmaps_[key];

  Font* owner = Owner(c);
  TTF_Font* face = owner->Face(pixelSize, outline);
  if (!face) return out;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(c), {255, 255, 255, 255});
  if (!rendered) return out;
  SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? rendered
                          : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    SDL_LockSurface(argb);
    auto alphaAt = [argb](int x, int y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      return static_cast<uint8_t>(row[x] >> 24);
    };
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
      for (int x = 0; x < argb->w; ++x) {
        if (alphaAt(x, y) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (x1 >= 0) {
      // SDL_ttf grows an outlined glyph by `outline` on every side from the
      // plain glyph's top-left, and draws every face from its own ascent.
      int baselineShift = Metrics(pixelSize).ascent - owner->Metrics(pixelSize).ascent;
      out.x = x0 - outline;
      out.y = y0 - outline + baselineShift;
      out.width = x1 - x0 + 1;
      out.height = y1 - y0 + 1;
      out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
      for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
          out.coverage[static_cast<size_t>(y * out.width + x)] = alphaAt(x0 + x, y0 + y);
        }
      }
    }
    SDL_UnlockSurface(argb);
    if (argb != rendered) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(rendered);
  return out;
}

}  // namespace tv
