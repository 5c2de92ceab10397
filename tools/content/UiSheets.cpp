// Sheets of the "ui" bundle: answer keys, cells, rating words, combo and
// countdown digits, rank letters, profile pictures and the widget parts the
// scenes are built from. Every sprite is drawn at the size it is shown at.
#include "UiSheets.h"

#include <cmath>
#include <string>

#include "Figures.h"

namespace tv::content {

namespace {

// Wraps the allocation so that ownership is plain: the returned pointer owns the surface, and
// builders move it into a Sprite or dereference it for AddPicture.
SurfacePtr Make(int w, int h) { return std::make_unique<Surface>(w, h); }

// White digits or words on colour: soft dark outline as the guide asks.
TextStyle OnColour(double size) {
  // The outline grows with the letters, at 6% of the size: a 64 px label gets 3.84 px.
  return {size, Rgb{1, 1, 1}, Rgb{0.32, 0.13, 0.0, 0.55}, size * 0.06};
}

// `size`, or smaller so that `text` is at most `width` wide.
double FittedSize(cairo_t* cr, const std::string& text, double size, double width) {
  // Measures once at the wanted size and scales by the ratio, which relies on width growing in
  // proportion to size. Text 760 wide at size 124 with a limit of 620 comes back as 124 * 620 /
  // 760, about 101. Empty text measures zero and keeps its size, so the division is never reached
  // with w at zero.
  const double w = TextWidth(cr, text, size);
  return w > width ? size * width / w : size;
}

// Draws a blank key whose face sits a little above the middle of its surface: 12 px free at the
// sides, 7.2 above and 16.8 below, where the shadow needs it. The face's centre is therefore at h
// / 2 - 4.8, which is why labels are placed slightly above h / 2. The corner radius follows the
// face's height; for h = 250 it is 226 * 0.216, about 49.
SurfacePtr Key(Rgb colour, int w, int h) {
  auto s = Make(w, h);
  double m = 12;  // room for the shadow
  CandyTile(s->cr, w, h, m, m * 0.6, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.18 * 1.2, colour);
  return s;
}

// A level's keys are designed at 260 x 190 and shown at 250 x 180: drawn at
// the shown size through the design's scale, they keep the design's look
// (its rim, corners and glyphs) with no pixel more than a level shows.
constexpr int kKeyDesignW = 260, kKeyDesignH = 190;
// The two axes shrink by slightly different factors, 250 / 260 = 0.962 and 180 / 190 = 0.947, so
// glyphs drawn through this scale come out about 1.5% flatter than designed.
constexpr int kKeyShownW = 250, kKeyShownH = 180;
// Returns the key with the scale still set on its context. Whatever a caller adds afterwards must
// be placed in design units (260 x 190), not in pixels of the surface.
SurfacePtr LevelKey(Rgb colour) {
  auto s = Make(kKeyShownW, kKeyShownH);
  cairo_scale(s->cr, double(kKeyShownW) / kKeyDesignW, double(kKeyShownH) / kKeyDesignH);
  double m = 12;
  // The tile gets the design's size rather than the surface's, because these numbers pass through
  // the scale set above.
  CandyTile(s->cr, kKeyDesignW, kKeyDesignH, m, m * 0.6, kKeyDesignW - 2 * m, kKeyDesignH - 2 * m,
            (kKeyDesignH - 2 * m) * 0.18 * 1.2, colour);
  return s;
}

// The big, friendly digit used by combo, countdown and rank pictures.
SurfacePtr BigGlyph(const std::string& text, int w, int h, double size, Rgb fill, Rgb edge,
                    double edgeWidth, bool shadow) {
  // Works from back to front: optional shadow, outlined letter, then a sheen clipped to the
  // letter. The three steps use the same text, centre and size; changing one alone would shift the
  // shadow or sheen off the letter.
  auto s = Make(w, h);
  if (shadow)
    Shadow(s->cr, w, h, [&](cairo_t* c) { TextPath(c, text, w / 2.0, h / 2.0, size); }, size * 0.05,
           size * 0.09, 0.3);
  DrawText(s->cr, text, w / 2.0, h / 2.0, {size, fill, edge, edgeWidth});
  // A light sheen on the upper half keeps big letters from looking flat.
  cairo_save(s->cr);
  // Clears whatever path is left from drawing the text, since the clip below takes in the whole
  // current path.
  cairo_new_path(s->cr);
  TextPath(s->cr, text, w / 2.0, h / 2.0, size);
  cairo_clip(s->cr);
  // White fades from 35% at a fifth of the height to nothing at 55%; for h = 220 that is from y =
  // 44 to y = 121. Beyond its ends a cairo gradient keeps its end colours, so the area above stays
  // at 35% and the area below is untouched.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.2, 0, h * 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(s->cr, g);
  cairo_paint(s->cr);
  // The context holds its own reference to the pattern, so this releases just the one made here.
  cairo_pattern_destroy(g);
  // Lifts the clip; without this, later drawing on the returned surface would show inside the
  // letter alone.
  cairo_restore(s->cr);
  return s;
}

// Makes a fattened, blurred copy of the text. It is centred just as in BigGlyph, so a glow and a
// digit made with the same w, h and size line up when laid over each other. The stroke adds 10% of
// the size on each side: 15 px for size 150, softened by a blur of 10.5.
SurfacePtr Glow(const std::string& text, int w, int h, double size, Rgb colour) {
  auto s = Make(w, h);
  SetColor(s->cr, colour);
  TextPath(s->cr, text, w / 2.0, h / 2.0, size);
  cairo_set_line_width(s->cr, size * 0.2);
  cairo_set_line_join(s->cr, CAIRO_LINE_JOIN_ROUND);
  // Keeps the path, so the fill below can close the inside of the letters that the stroke leaves
  // open.
  cairo_stroke_preserve(s->cr);
  cairo_fill(s->cr);
  Blur(s->s, size * 0.07);
  return s;
}

// Adds the tick to the current path without painting it. The caller chooses colour, width and caps
// and then strokes; r is the radius of the badge around it, not the size of the tick.
void Check(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
  cairo_line_to(cr, cx - r * 0.12, cy + r * 0.35);
  cairo_line_to(cr, cx + r * 0.5, cy - r * 0.32);
}
// Adds two separate diagonals, again leaving the stroke to the caller. The verdict badges and the
// backspace icon share it, so a change of proportions shows in both.
void Cross(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx - r * 0.38, cy - r * 0.38);
  cairo_line_to(cr, cx + r * 0.38, cy + r * 0.38);
  cairo_move_to(cr, cx + r * 0.38, cy - r * 0.38);
  cairo_line_to(cr, cx - r * 0.38, cy + r * 0.38);
}

// Builds a raised disc from two circles: a darker one at the centre, and a gradient face 5 px
// higher and 1 px smaller, which leaves a dark crescent 6 px deep at the bottom. The glyph
// callback runs last and gets the context and the radius, but not the centre. It has to place
// itself on the raised face, at size / 2 - 5: y = 55 for a badge of 120, y = 105 for one of 220.
SurfacePtr RoundBadge(Rgb colour, int size, const std::function<void(cairo_t*, double)>& glyph) {
  auto s = Make(size, size);
  double c = size / 2.0, r = size * 0.4;
  Shadow(s->cr, size, size, [&](cairo_t* x) { cairo_arc(x, c, c, r, 0, 2 * M_PI); }, 6, 14, 0.25);
  SetColor(s->cr, Shade(colour, 0.78));
  cairo_arc(s->cr, c, c, r, 0, 2 * M_PI);
  cairo_fill(s->cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c - r, 0, c + r);
  Rgb top = Shade(colour, 1.2);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, colour.r, colour.g, colour.b);
  cairo_set_source(s->cr, g);
  cairo_arc(s->cr, c, c - 5, r - 1, 0, 2 * M_PI);
  cairo_fill(s->cr);
  cairo_pattern_destroy(g);
  // The gradient is still the context's source here, so a glyph must set its own colour before it
  // paints.
  glyph(s->cr, r);
  return s;
}

// The given size includes the room for the shadow: 20 px at each side, 12 above and 28 below. A
// panel of 1024 x 180 thus shows a face of 984 x 140.
SurfacePtr Panel(int w, int h, Rgb colour, double radius) {
  auto s = Make(w, h);
  double m = 20;
  // The shadow's outline repeats the rectangle filled below; the two must change together or the
  // shadow slips out from under the panel.
  Shadow(s->cr, w, h, [&](cairo_t* c) { RoundedRect(c, m, m * 0.6, w - 2 * m, h - 2 * m, radius); },
         8, 16, 0.22);
  SetColor(s->cr, colour);
  RoundedRect(s->cr, m, m * 0.6, w - 2 * m, h - 2 * m, radius);
  cairo_fill(s->cr);
  return s;
}

// Has no shadow, so 4 px of margin are enough. ProgressFill and the gauge's fill use the same
// margin, which makes a bar of equal size fit exactly over its slot.
SurfacePtr Inset(int w, int h, Rgb colour, double radius) {
  auto s = Make(w, h);
  SetColor(s->cr, colour);
  RoundedRect(s->cr, 4, 4, w - 8, h - 8, radius);
  cairo_fill(s->cr);
  // A faint inner shade at the top reads as a slot pressed into the panel.
  cairo_save(s->cr);
  // The fill above used up the path, so it is built again to confine the shade to the rounded
  // slot.
  RoundedRect(s->cr, 4, 4, w - 8, h - 8, radius);
  cairo_clip(s->cr);
  // The shade covers the top fifth of the height and then fades out; for h = 280 it runs from y =
  // 4 to y = 60.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 4 + h * 0.2);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.32, 0.13, 0, 0.10);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.32, 0.13, 0, 0);
  cairo_set_source(s->cr, g);
  cairo_paint(s->cr);
  cairo_pattern_destroy(g);
  cairo_restore(s->cr);
  return s;
}

// A friendly animal face for the profile pictures.
SurfacePtr Face(int kind, int size) {
  // One row describes a whole face. Since `extra` is a single value, a face has one special
  // feature at most, and `inner` colours that feature where it needs a second colour: muzzle,
  // beak, snout, eye patches or face mask. It also colours the ears of the panda and the dog.
  struct Animal {
    std::uint32_t bg, head, inner;
    int ears;  // 0 none, 1 round, 2 pointed, 3 long, 4 floppy, 5 big round
    int extra; // 0 none, 1 muzzle, 2 beak, 3 snout, 4 eye patches, 5 frog eyes, 6 face mask
  };
  // A row's position is the number in the sprite's name, so reordering rows changes which animal a
  // number shows. The array's length is kPlayerPictures: too many rows fail to compile, while
  // missing rows would be filled with zeros and give black faces.
  static const Animal kAnimals[kPlayerPictures] = {
      {0xFFD8A8, 0xF4A259, 0xFFE7CC, 2, 1},  // fox
      {0xCDEBFF, 0xB07D56, 0xE8C9A8, 1, 1},  // bear
      {0xFFD6EC, 0xF5F0F0, 0xFFC2D6, 3, 0},  // rabbit
      {0xE4DDFF, 0x9AA0B5, 0xFFC9D2, 5, 0},  // mouse
      {0xFFF0B8, 0xFFD447, 0xFFB347, 0, 2},  // chick
      {0xD8F5E0, 0x7BC86C, 0xE9F7C9, 0, 5},  // frog
      {0xE0F0FF, 0xFFFFFF, 0x3B3B48, 1, 4},  // panda
      {0xFFE0E0, 0xFFB3BE, 0xFF8FA3, 2, 3},  // pig
      {0xF2E6D8, 0xC99A6B, 0x8A5A3B, 4, 1},  // dog
      {0xD9F1FF, 0x3E4A61, 0xFFFFFF, 0, 6},  // penguin
      {0xFBE3FF, 0xF0A35E, 0xFFF1E0, 2, 0},  // cat
      {0xFFF4D6, 0xB39DDB, 0xEDE3FF, 1, 0},  // koala-ish
  };
  // Numbers past the end wrap round to the first animal. A negative kind would give a negative
  // index, so callers must pass zero or more.
  const Animal& a = kAnimals[kind % kPlayerPictures];
  auto s = Make(size, size);
  cairo_t* cr = s->cr;
  double c = size / 2.0, R = size * 0.47;
  SetColor(cr, Hex(a.bg));
  cairo_arc(cr, c, c, R, 0, 2 * M_PI);
  cairo_fill(cr);
  // From here to the matching restore everything is cut to the background disc, so ears and shadow
  // cannot spill over the picture's round edge.
  cairo_save(cr);
  cairo_arc(cr, c, c, R, 0, 2 * M_PI);
  cairo_clip(cr);
  // The head sits 6% of the size below the middle to leave room for ears. At size 256 its radius
  // is about 69 and its centre is at y = 143. The features below are measured in `hr`, so they
  // scale with the head.
  double hr = size * 0.27, hx = c, hy = c + size * 0.06;
  Rgb head = Hex(a.head), inner = Hex(a.inner), ink = Hex(0x3A2418);
  // Draws one ear; `side` is -1 for the left and 1 for the right and mirrors both offsets and
  // rotations. An animal without ears leaves through the default case before anything is painted.
  auto ear = [&](double side) {
    cairo_new_path(cr);
    double ex = hx + side * hr * 0.72, ey = hy - hr * 0.78;
    switch (a.ears) {
      case 1: cairo_arc(cr, ex, ey, hr * 0.34, 0, 2 * M_PI); break;
      case 5: cairo_arc(cr, hx + side * hr * 0.85, hy - hr * 0.7, hr * 0.5, 0, 2 * M_PI); break;
      case 2:
        cairo_move_to(cr, hx + side * hr * 0.2, hy - hr * 0.85);
        cairo_line_to(cr, hx + side * hr * 0.9, hy - hr * 1.35);
        cairo_line_to(cr, hx + side * hr * 0.95, hy - hr * 0.4);
        cairo_close_path(cr);
        break;
      case 3:
        // The circle is added to the path while the axes are squashed, which makes it an ellipse.
        // cairo_restore brings back the axes but keeps the path, so the fill after the switch
        // paints that ellipse. The floppy ears, eye patches, muzzle, snout and face mask use the
        // same method.
        cairo_save(cr);
        cairo_translate(cr, hx + side * hr * 0.38, hy - hr * 1.25);
        cairo_rotate(cr, side * 0.12);
        cairo_scale(cr, 0.22, 0.7);
        cairo_arc(cr, 0, 0, hr, 0, 2 * M_PI);
        cairo_restore(cr);
        break;
      case 4:
        cairo_save(cr);
        cairo_translate(cr, hx + side * hr * 0.95, hy - hr * 0.15);
        cairo_rotate(cr, -side * 0.35);
        cairo_scale(cr, 0.3, 0.62);
        cairo_arc(cr, 0, 0, hr, 0, 2 * M_PI);
        cairo_restore(cr);
        break;
      default: return;
    }
    SetColor(cr, a.extra == 4 ? inner : (a.ears == 4 ? inner : head));
    cairo_fill(cr);
  };
  // Painting order matters: the head's shadow, then the ears, then the head, which hides the inner
  // ends of the ears.
  Shadow(cr, size, size, [&](cairo_t* x) { cairo_arc(x, hx, hy, hr, 0, 2 * M_PI); }, 6, 12, 0.18);
  ear(-1);
  ear(1);
  // These bumps have the head's colour and go under it, so they merge into one outline. Their
  // centres must match the frog's eye position set further down.
  if (a.extra == 5) {  // frog eyes sit on top of the head
    for (int side : {-1, 1}) {
      SetColor(cr, head);
      cairo_arc(cr, hx + side * hr * 0.5, hy - hr * 0.75, hr * 0.32, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  SetColor(cr, head);
  cairo_arc(cr, hx, hy, hr, 0, 2 * M_PI);
  cairo_fill(cr);
  // The mask reaches from 0.60 hr above the head's centre to 0.84 hr below it, so a rim of head
  // colour stays visible and the dark eyes fall on white.
  if (a.extra == 6) {  // penguin's white face
    SetColor(cr, inner);
    cairo_save(cr);
    cairo_translate(cr, hx, hy + hr * 0.12);
    cairo_scale(cr, 0.82, 0.72);
    cairo_arc(cr, 0, 0, hr, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  double eyeY = hy - hr * 0.08, eyeDX = hr * 0.4;
  // Moves the frog's eyes onto the bumps, using the same 0.5 and 0.75 of hr as there.
  if (a.extra == 5) eyeY = hy - hr * 0.75, eyeDX = hr * 0.5;
  // Each side is layered from back to front: patch, eyeball, pupil, highlight, then the cheek.
  for (int side : {-1, 1}) {
    if (a.extra == 4) {  // panda patches
      SetColor(cr, inner);
      cairo_save(cr);
      cairo_translate(cr, hx + side * eyeDX, eyeY + hr * 0.04);
      cairo_rotate(cr, side * -0.5);
      cairo_scale(cr, 0.8, 1.0);
      cairo_arc(cr, 0, 0, hr * 0.22, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
    if (a.extra == 5) {
      SetColor(cr, Rgb{1, 1, 1});
      cairo_arc(cr, hx + side * eyeDX, eyeY, hr * 0.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    // Ink would hardly show on the panda's dark patches, so its eyes are white.
    SetColor(cr, a.extra == 4 ? Rgb{1, 1, 1} : ink);
    cairo_arc(cr, hx + side * eyeDX, eyeY, hr * 0.1, 0, 2 * M_PI);
    cairo_fill(cr);
    SetColor(cr, Rgb{1, 1, 1, 0.9});
    cairo_arc(cr, hx + side * eyeDX + hr * 0.035, eyeY - hr * 0.04, hr * 0.035, 0, 2 * M_PI);
    cairo_fill(cr);
    // Partly transparent, so the blush takes on some of the head's colour beneath it.
    SetColor(cr, Hex(0xFF8FA3, 0.45));  // cheeks
    cairo_arc(cr, hx + side * hr * 0.62, hy + hr * 0.25, hr * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  double my = hy + hr * 0.3;
  // Kept apart from the chain below on purpose: a face with a muzzle also reaches the final else,
  // which draws nose and mouth on top of it. Beak and snout replace nose and mouth instead.
  if (a.extra == 1) {
    SetColor(cr, inner);
    cairo_save(cr);
    cairo_translate(cr, hx, my);
    cairo_scale(cr, 1.0, 0.75);
    cairo_arc(cr, 0, 0, hr * 0.36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  if (a.extra == 2) {  // beak
    SetColor(cr, inner);
    cairo_move_to(cr, hx - hr * 0.2, my - hr * 0.08);
    cairo_line_to(cr, hx + hr * 0.2, my - hr * 0.08);
    cairo_line_to(cr, hx, my + hr * 0.16);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (a.extra == 3) {  // snout
    SetColor(cr, inner);
    cairo_save(cr);
    cairo_translate(cr, hx, my);
    cairo_scale(cr, 1.0, 0.72);
    cairo_arc(cr, 0, 0, hr * 0.28, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    SetColor(cr, Shade(inner, 0.7));
    for (int side : {-1, 1}) {
      cairo_arc(cr, hx + side * hr * 0.1, my, hr * 0.05, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  } else {
    SetColor(cr, ink);
    cairo_arc(cr, hx, my - hr * 0.06, hr * 0.07, 0, 2 * M_PI);  // nose
    cairo_fill(cr);
    cairo_set_line_width(cr, hr * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With y pointing down, angles from 0.2 to pi - 0.2 run along the lower half of the circle, so
    // the arc hangs like a smile. Two of them side by side form the mouth; stroking them one by
    // one keeps cairo from joining them with a line.
    cairo_arc(cr, hx - hr * 0.09, my + hr * 0.02, hr * 0.09, 0.2, M_PI - 0.2);
    cairo_stroke(cr);
    cairo_arc(cr, hx + hr * 0.09, my + hr * 0.02, hr * 0.09, 0.2, M_PI - 0.2);
    cairo_stroke(cr);
  }
  // Ends the clip to the disc before the frame is drawn.
  cairo_restore(cr);
  // A white ring frames the picture on any background.
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The stroke's middle lies half a line width inside R, so the ring's outer edge meets the edge
  // of the background disc. At 256 the ring is 7.7 px wide.
  cairo_set_line_width(cr, size * 0.03);
  cairo_arc(cr, c, c, R - size * 0.015, 0, 2 * M_PI);
  cairo_stroke(cr);
  return s;
}

// The filled part of a progress bar: mint into sky, left to right.
SurfacePtr ProgressFill(int w, int h) {
  // The gradient spans the full width and the radius is half the bar's inner height, so the ends
  // are half circles: 760 x 48 gives a bar of 752 x 40 with radius 20.
  auto fill = Make(w, h);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.11, 0.82, 0.63);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.28, 0.86, 0.98);
  cairo_set_source(fill->cr, g);
  RoundedRect(fill->cr, 4, 4, w - 8, h - 8, (h - 8) / 2.0);
  cairo_fill(fill->cr);
  cairo_pattern_destroy(g);
  return fill;
}

// The loading ring: three quarters of a circle with round ends, fading at its tail.
SurfacePtr Spinner(int size) {
  // A cairo stroke has no gradient along its length, so the ring is made of 24 short arcs of 11.25
  // degrees, each with its own colour. They start at twelve o'clock and run clockwise through 270
  // degrees, while opacity climbs from 0.25 at the tail to about 0.97 at the head. The round caps
  // overlap and hide the joints.
  auto s = Make(size, size);
  double c = size / 2.0, r = size * 0.38;
  cairo_set_line_width(s->cr, size * 0.11);
  cairo_set_line_cap(s->cr, CAIRO_LINE_CAP_ROUND);
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    double a0 = -M_PI / 2 + i * (1.5 * M_PI / steps), a1 = a0 + 1.5 * M_PI / steps;
    Rgb col = Mix(pal::Candy(6), pal::Candy(4), double(i) / steps);
    col.a = 0.25 + 0.75 * double(i) / steps;
    SetColor(s->cr, col);
    cairo_new_path(s->cr);
    cairo_arc(s->cr, c, c, r, a0, a1);
    cairo_stroke(s->cr);
  }
  return s;
}

// A plain button face for labels the game draws itself.
SurfacePtr GlyphlessKey(Rgb colour) { return Key(colour, 340, 150); }

}  // namespace

// Draws a white icon chosen by name, centred on (cx, cy), with its shapes laid out in fractions of
// half the size. An unknown name draws nothing and reports nothing. Colour, caps and joins are
// restored for the caller, but cairo does not save the current path, so call this with an empty
// one or the leftovers become part of the icon.
void IconGlyph(cairo_t* cr, const std::string& icon, double cx, double cy, double size) {
  double r = size / 2;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (icon == "stages") {
    FigurePath(cr, 0, cx, cy, size);
    cairo_fill(cr);
  } else if (icon == "challenges") {  // a trophy
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.25, cy + r * 0.25, cx, cy + r * 0.25);
    cairo_curve_to(cr, cx - r * 0.25, cy + r * 0.25, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6, cy - r * 0.75);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - r * 0.1, cy + r * 0.2, r * 0.2, r * 0.4);
    RoundedRect(cr, cx - r * 0.42, cy + r * 0.55, r * 0.84, r * 0.22, r * 0.08);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.14);
    cairo_arc(cr, cx - r * 0.62, cy - r * 0.42, r * 0.26, M_PI / 2, 1.5 * M_PI);
    cairo_stroke(cr);
    // Runs backwards from pi / 2 to -pi / 2 to pass through the right-hand side, which mirrors the
    // left handle.
    cairo_arc_negative(cr, cx + r * 0.62, cy - r * 0.42, r * 0.26, M_PI / 2, -M_PI / 2);
    cairo_stroke(cr);
  } else if (icon == "player") {
    cairo_arc(cr, cx, cy - r * 0.35, r * 0.36, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.75, cy + r * 0.75);
    cairo_curve_to(cr, cx - r * 0.75, cy + r * 0.05, cx + r * 0.75, cy + r * 0.05, cx + r * 0.75, cy + r * 0.75);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (icon == "settings") {  // a gear
    cairo_new_sub_path(cr);
    for (int i = 0; i < 32; ++i) {
      // Points come in pairs, two on the outer radius and two on the inner, so 32 points make
      // eight teeth with flat tops.
      double a = i * M_PI / 16, rr = ((i / 2) % 2) ? r * 0.62 : r * 0.88;
      cairo_line_to(cr, cx + rr * std::cos(a + M_PI / 32), cy + rr * std::sin(a + M_PI / 32));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole is traced against the direction of the outline. Under cairo's default winding rule
    // the two cancel out and the middle stays open; a plain cairo_arc would fill it.
    cairo_arc_negative(cr, cx, cy, r * 0.3, 2 * M_PI, 0);
    cairo_fill(cr);
  } else if (icon == "home") {
    cairo_move_to(cr, cx, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.55, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.55, cy - r * 0.05);
    cairo_line_to(cr, cx - r * 0.8, cy - r * 0.05);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (icon == "retry") {
    cairo_set_line_width(cr, r * 0.24);
    // Sweeps 324 degrees and leaves a gap of 36 near the top.
    cairo_arc(cr, cx, cy, r * 0.55, -M_PI * 0.35, M_PI * 1.45);
    cairo_stroke(cr);
    // Finds the arc's starting point from the same angle and radius, so the arrowhead stays
    // attached; change them together with the arc above.
    double a = -M_PI * 0.35, tx = cx + r * 0.55 * std::cos(a), ty = cy + r * 0.55 * std::sin(a);
    cairo_move_to(cr, tx + r * 0.3, ty - r * 0.05);
    cairo_line_to(cr, tx - r * 0.2, ty - r * 0.35);
    cairo_line_to(cr, tx - r * 0.05, ty + r * 0.25);
    cairo_close_path(cr);
    cairo_fill(cr);
  } else if (icon == "next") {
    cairo_move_to(cr, cx - r * 0.4, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.65, cy);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.7);
    cairo_close_path(cr);
    // Stroking the outline as well as filling it rounds the triangle's corners through the round
    // joins and makes it 0.08 r larger all round.
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  } else if (icon == "delete") {  // a backspace key
    cairo_set_line_width(cr, r * 0.14);
    cairo_move_to(cr, cx - r * 0.95, cy);
    cairo_line_to(cr, cx - r * 0.45, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.9, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.9, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.55);
    cairo_close_path(cr);
    cairo_stroke(cr);
    // Centred at 0.22 r because the key's body, without its pointed left end, spans -0.45 r to 0.9
    // r.
    Cross(cr, cx + r * 0.22, cy, r * 0.7);
    cairo_stroke(cr);
  } else if (icon == "lock") {
    cairo_set_line_width(cr, r * 0.2);
    cairo_arc(cr, cx, cy - r * 0.2, r * 0.42, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + r * 0.42, cy);
    // The arc starts at the left, so the left leg needs a subpath of its own. Both legs end at cy,
    // below the top of the body, which leaves no gap between shackle and body.
    cairo_move_to(cr, cx - r * 0.42, cy);
    cairo_line_to(cr, cx - r * 0.42, cy - r * 0.2);
    cairo_stroke(cr);
    RoundedRect(cr, cx - r * 0.7, cy - r * 0.05, r * 1.4, r * 0.95, r * 0.2);
    cairo_fill(cr);
  } else if (icon == "sound" || icon == "music") {
    if (icon == "music") {
      cairo_arc(cr, cx - r * 0.35, cy + r * 0.5, r * 0.25, 0, 2 * M_PI);
      // cairo links the two note heads with a line, but the closing line runs back along it, so
      // nothing extra is filled.
      cairo_arc(cr, cx + r * 0.5, cy + r * 0.35, r * 0.25, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_line_width(cr, r * 0.14);
      // The stems stand 0.02 r inside the right edges of the heads, at -0.12 r and 0.73 r, so they
      // join without a gap.
      cairo_move_to(cr, cx - r * 0.12, cy + r * 0.5);
      cairo_line_to(cr, cx - r * 0.12, cy - r * 0.6);
      cairo_line_to(cr, cx + r * 0.73, cy - r * 0.75);
      cairo_line_to(cr, cx + r * 0.73, cy + r * 0.35);
      cairo_stroke(cr);
    } else {
      cairo_move_to(cr, cx - r * 0.8, cy - r * 0.25);
      cairo_line_to(cr, cx - r * 0.4, cy - r * 0.25);
      cairo_line_to(cr, cx + r * 0.05, cy - r * 0.65);
      cairo_line_to(cr, cx + r * 0.05, cy + r * 0.65);
      cairo_line_to(cr, cx - r * 0.4, cy + r * 0.25);
      cairo_line_to(cr, cx - r * 0.8, cy + r * 0.25);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_set_line_width(cr, r * 0.12);
      // Each wave spans about 46 degrees either side of the axis and is stroked by itself, as one
      // shared path would connect the two.
      cairo_arc(cr, cx + r * 0.1, cy, r * 0.4, -0.8, 0.8);
      cairo_stroke(cr);
      cairo_arc(cr, cx + r * 0.1, cy, r * 0.7, -0.8, 0.8);
      cairo_stroke(cr);
    }
  } else if (icon == "language") {  // a globe
    cairo_set_line_width(cr, r * 0.12);
    cairo_arc(cr, cx, cy, r * 0.75, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.4, 1);
    cairo_arc(cr, 0, 0, r * 0.75, 0, 2 * M_PI);
    // Restoring before the stroke keeps the pen round; under the squashed axes the meridian's line
    // would vary in width.
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.75, cy);
    cairo_line_to(cr, cx + r * 0.75, cy);
    cairo_stroke(cr);
  } else if (icon == "gift") {
    RoundedRect(cr, cx - r * 0.7, cy - r * 0.2, r * 1.4, r * 0.9, r * 0.1);
    RoundedRect(cr, cx - r * 0.8, cy - r * 0.5, r * 1.6, r * 0.32, r * 0.08);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.14);
    cairo_arc(cr, cx - r * 0.25, cy - r * 0.65, r * 0.2, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx + r * 0.25, cy - r * 0.65, r * 0.2, 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Margins and corners scale with the size, so a cell keeps its look at any resolution: at 280 the
// side margin is 14 and the radius about 45. Both the "buttons2" sheet and the single textures in
// BuildUiResources come from here.
SurfacePtr CellLook(int colour, int size) {
  auto s = Make(size, size);
  double m = size * 0.05;
  CandyTile(s->cr, size, size, m, m * 0.6, size - 2 * m, size - 2 * m, (size - 2 * m) * 0.18,
            pal::Candy(colour), size * 0.025);
  return s;
}

// Fills the bundle in independent blocks. Each collects named sprites in a local list and hands it
// over as a sheet or as a folder. The names carry the numbering, so changing the order of a table
// or the bounds of a loop changes what a number refers to.
void BuildUi(Job& ui) {
  {  // Answer keys: the ten candy colours at the size a level shows its keys.
    std::vector<Sprite> v;
    for (int i = 0; i < 10; ++i) v.push_back({"buttons_" + std::to_string(i), LevelKey(pal::Candy(i))});
    AddSheet(ui, "buttons", v);
  }
  {
    std::vector<Sprite> v;
    for (int i = 0; i < 10; ++i) v.push_back({"buttons2_" + std::to_string(i), CellLook(i, 280)});
    AddSheet(ui, "buttons2", v);
  }
  {  // Words: the three speed ratings (slow to fast) and the round words;
     // "letter_ja" holds the same words in Japanese under the same names.
    struct Word { const char* english; const char* japanese; std::uint32_t colour; double size; };
    // A word's position becomes its number, from letter_0 for "Good" to letter_7 for "Combo". The
    // size is a wish: FittedSize lowers it for text that would be too wide.
    const Word words[] = {{"Good", "いいね", 0x1DD1A1, 110},       {"Great!", "すごい!", 0x48DBFB, 124},
                          {"Perfect!", "かんぺき!", 0xFECA57, 140}, {"Miss", "ミス", 0x9AA0B5, 110},
                          {"Ready?", "よーい", 0xFF9F43, 110},      {"Go!", "スタート!", 0xFF6F61, 140},
                          {"Finish!", "おわり!", 0x5F7CFF, 124},    {"Combo", "コンボ", 0xFF9FF3, 96}};
    for (bool japanese : {false, true}) {
      std::vector<Sprite> v;
      // Starts again for each language, which is what gives both folders the same names.
      int i = 0;
      // Faster ratings are bigger; the banner template adds its own glow.
      for (const Word& w : words) {
        Rgb c = Hex(w.colour);
        const std::string text = japanese ? w.japanese : w.english;
        auto s = Make(680, 220);
        // The limit of 620 on a 680 canvas leaves 30 px at each side for outline and shadow. The
        // surface is made first because measuring needs a context.
        const double size = FittedSize(s->cr, text, w.size, 620);
        auto glyph = BigGlyph(text, 680, 220, size, Rgb{1, 1, 1}, Shade(c, 0.72), size * 0.08, true);
        cairo_set_source_surface(s->cr, glyph->s, 0, 0);
        cairo_paint(s->cr);
        v.push_back({"letter_" + std::to_string(i++), std::move(s)});
      }
      AddSpriteFolder(ui, japanese ? "letter_ja" : "letter", v);
    }
  }
  {  // Combo digits and their glow, 0 to 9 in order.
    std::vector<Sprite> digits, glow;
    // Digit and glow share canvas and text size (130 x 170 at 150), so the glow can lie behind its
    // digit without any offset.
    for (int d = 0; d < 10; ++d) {
      std::string t = std::to_string(d);
      digits.push_back({"ComboNumset_" + t,
                        BigGlyph(t, 130, 170, 150, pal::Candy(2), Hex(0xC0560F), 9, true)});
      glow.push_back({"ComboNumsetEff_" + t, Glow(t, 130, 170, 150, Hex(0xFFE27A))});
    }
    AddSpriteFolder(ui, "ComboNumset", digits);
    AddSpriteFolder(ui, "ComboNumsetEff", glow);
  }
  {  // Countdown: looked up by the bare digit.
    std::vector<Sprite> v;
    // Indexed by the digit itself, not by the order of the countdown: 3 takes Candy(0) and 0 takes
    // Candy(4). The array needs an entry for each digit the loop reaches.
    const int colours[4] = {4, 7, 1, 0};
    for (int d = 0; d <= 3; ++d)
      v.push_back({std::to_string(d), BigGlyph(std::to_string(d), 360, 440, 400, Rgb{1, 1, 1},
                                               Shade(pal::Candy(colours[d]), 0.9), 16, true)});
    AddSpriteFolder(ui, "countdownNum", v);
  }
  {  // Rank letters, best to worst; gold for S, cooling towards G.
    const char* names[8] = {"s", "a", "b", "c", "d", "e", "f", "g"};
    const std::uint32_t fills[8] = {0xFECA57, 0xFF6F61, 0xFF9F43, 0x1DD1A1,
                                    0x48DBFB, 0x5F7CFF, 0xA29BFE, 0xB8B2C8};
    std::vector<Sprite> v;
    for (int i = 0; i < 8; ++i) {
      // Sprites are named in lower case but show capitals: 's' - 'a' + 'A' gives 'S'. The fills
      // are matched to the names by index.
      std::string letter(1, static_cast<char>(names[i][0] - 'a' + 'A'));
      v.push_back({names[i], BigGlyph(letter, 380, 420, 360, Hex(fills[i]), Hex(0x8A6A4F), 14, true)});
    }
    AddSpriteFolder(ui, "rank_set", v);
  }
  {
    std::vector<Sprite> v;
    for (int i = 0; i < kPlayerPictures; ++i)
      v.push_back({"playerPictures_" + std::to_string(i), Face(i, 256)});
    AddSpriteFolder(ui, "playerPictures", v);
  }
  {  // Parts the scenes are built from.
    std::vector<Sprite> v;
    v.push_back({"logo", BigGlyph("Tolvane", 860, 260, 200, Rgb{1, 1, 1}, Hex(0x7A5A45), 12, true)});
    v.push_back({"panel_info", Panel(1024, 180, pal::kCream, 52)});
    v.push_back({"panel_question", Panel(940, 480, pal::kCream, 64)});
    v.push_back({"panel_grid", Panel(940, 940, pal::kCream, 72)});
    v.push_back({"panel_result", Panel(960, 1400, pal::kCream, 80)});
    v.push_back({"panel_dialog", Panel(900, 640, pal::kCream, 72)});
    v.push_back({"slot", Inset(150, 180, pal::kCreamDeep, 30)});
    v.push_back({"cell", Inset(280, 280, pal::kCreamDeep, 48)});
    v.push_back({"gauge_back", Inset(840, 44, pal::kCreamDeep, 22)});
    {
      // White takes on a tint unchanged. The shape repeats the inner rectangle of "gauge_back",
      // 832 x 36 at an offset of 4, so the fill covers the slot exactly.
      auto fill = Make(840, 44);
      cairo_set_source_rgb(fill->cr, 1, 1, 1);  // tinted by the game's gauge colour
      RoundedRect(fill->cr, 4, 4, 832, 36, 18);
      cairo_fill(fill->cr);
      v.push_back({"gauge_fill", std::move(fill)});
    }
    // The verdict badges, and the blue and vermilion pair of the colour-blind
    // setting (the design's green and coral come close under protanopia).
    struct Verdict {
      const char* name;
      unsigned colour;
      bool right;
    };
    for (const Verdict& b : {Verdict{"check", 0x10AC84, true}, Verdict{"cross", 0xFF5A4E, false},
                             Verdict{"check_colourblind", 0x2F6FD6, true}, Verdict{"cross_colourblind", 0xD0561A, false}}) {
      v.push_back({b.name, RoundBadge(Hex(b.colour), 120, [right = b.right](cairo_t* c, double r) {
                     cairo_set_source_rgb(c, 1, 1, 1);
                     cairo_set_line_width(c, r * 0.22);
                     cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                     cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                     if (right) {
                       // (60, 55) is the middle of the raised face of a 120 px badge, 5 px above
                       // the centre of the surface.
                       Check(c, 60, 55, r);
                     } else {
                       Cross(c, 60, 55, r);
                     }
                     cairo_stroke(c);
                   })});
    }
    // Both states use the same figure, centre and size, so one can replace the other without a
    // jump; the off state is just a faint brown silhouette.
    for (bool on : {true, false}) {
      auto s = Make(140, 140);
      if (on) {
        DrawFigure(s->cr, 140, 140, 0, 70, 70, 118);
      } else {
        FigurePath(s->cr, 0, 70, 70, 118);
        cairo_set_source_rgba(s->cr, 0.32, 0.13, 0, 0.15);
        cairo_fill(s->cr);
      }
      v.push_back({on ? "star_on" : "star_off", std::move(s)});
    }
    {
      auto cover = Make(200, 200);
      cairo_set_source_rgba(cover->cr, 0.2, 0.14, 0.2, 0.55);
      RoundedRect(cover->cr, 6, 6, 188, 188, 36);
      cairo_fill(cover->cr);
      IconGlyph(cover->cr, "lock", 100, 100, 90);
      v.push_back({"cover", std::move(cover)});
    }
    // Each name is used twice, for the sprite and for the branch in IconGlyph, so a name without a
    // branch there would give an empty badge.
    const struct { const char* name; int colour; } icons[] = {
        {"stages", 7}, {"challenges", 8}, {"player", 4}, {"settings", 1}, {"home", 6},
        {"retry", 7}, {"next", 5}, {"music", 9}, {"sound", 6}, {"language", 3},
        {"gift", 0}, {"lock", 8}};
    for (auto& ic : icons) {
      std::string n = ic.name;
      v.push_back({"icon_" + n, RoundBadge(pal::Candy(ic.colour), 220, [n](cairo_t* c, double r) {
                     IconGlyph(c, n, 110, 104, r * 1.05);
                   })});
    }
    // An empty text leaves the face blank, and then the text size has no effect.
    auto wide = [&](const char* name, int colour, int w, int h, const std::string& text, double size) {
      auto s = Key(pal::Candy(colour), w, h);
      if (!text.empty()) DrawText(s->cr, text, w / 2.0, h / 2.0 - 6, OnColour(size));
      v.push_back({name, std::move(s)});
    };
    wide("button_play", 0, 740, 250, "", 0);
    wide("button_blue", 7, 360, 150, "", 0);
    wide("button_green", 5, 360, 150, "", 0);
    wide("button_orange", 1, 360, 150, "", 0);
    wide("button_next_round", 4, 520, 170, "", 0);
    // The lambda is called on the spot, so that the icon can be added to the finished key before
    // it goes into the list. The position is in design units: 89 is 190 / 2 - 6, about 84 px down
    // on the shown key.
    v.push_back({"key_delete", [] {
                   auto s = LevelKey(Hex(0xA89080));
                   IconGlyph(s->cr, "delete", kKeyDesignW / 2.0, 89, 96);
                   return s;
                 }()});
    v.push_back({"key_ok", [] {
                   auto s = LevelKey(Hex(0x10AC84));
                   DrawText(s->cr, "OK", kKeyDesignW / 2.0, kKeyDesignH / 2.0 - 6, OnColour(64));
                   return s;
                 }()});
    v.push_back({"progress_back", Inset(760, 48, Hex(0xFFFFFF, 0.7), 24)});
    v.push_back({"progress_fill", ProgressFill(760, 48)});
    AddSpriteFolder(ui, "parts", v);
  }
}

// Adds single pictures by path instead of sheets. Many surfaces here are temporaries or loop
// locals that die right after the call, so AddPicture must have taken what it needs from them by
// the time it returns.
void BuildUiResources(Job& resources) {
  for (int k = 0; k < kFigureCount; ++k) {
    Surface s(200, 200);
    DrawFigure(s.cr, 200, 200, k, 100, 96, 164);
    AddPicture(resources, "texture/Geometry/" + std::to_string(k), s);
  }
  for (int i = 0; i < 10; ++i) {
    auto s = CellLook(i, 280);
    AddPicture(resources, "texture/buttons2/" + std::to_string(i), *s);
  }
  // The rate-us button, and its Japanese variant beside it ("_ja").
  for (bool japanese : {false, true}) {
    auto s = Key(pal::Candy(2), 600, 190);
    DrawFigure(s->cr, 600, 190, 0, 120, 86, 96, false);
    const std::string words = japanese ? "ひょうかする" : "Rate us";
    // The words are centred at 350 and held to 380, so they stay between x = 160 and x = 540, to
    // the right of the figure and inside the key's edge at 588.
    DrawText(s->cr, words, 350, 84, OnColour(FittedSize(s->cr, words, 68, 380)));
    AddPicture(resources, japanese ? "prefabs/RateUsButton_ja" : "prefabs/RateUsButton", *s);
  }
  // The start-up screen's pieces: it is shown before any bundle is in.
  {
    auto panel = Make(880, 720);
    CandyTile(panel->cr, 880, 720, 16, 10, 848, 690, 72, pal::kCream);
    AddPicture(resources, "texture/ui/panel", *panel);
    AddPicture(resources, "texture/ui/button", *GlyphlessKey(pal::Candy(0)));
    AddPicture(resources, "texture/ui/button_grey", *GlyphlessKey(Hex(0xB8AE9C)));
    // Slot and fill repeat the sizes and colours of "progress_back" and "progress_fill" in
    // BuildUi; change them in both places to keep the two bars alike.
    AddPicture(resources, "texture/ui/bar_back", *Inset(760, 48, Hex(0xFFFFFF, 0.7), 24));
    AddPicture(resources, "texture/ui/bar_fill", *ProgressFill(760, 48));
    AddPicture(resources, "texture/ui/spinner", *Spinner(160));
  }
}

}  // namespace tv::content
