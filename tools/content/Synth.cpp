// Synthesis in plain loops over float buffers. Music is rendered into a
// circular buffer whose length is an exact number of bars: notes and reverb
// tails that run past the end wrap round to the start, so the loop point is
// seamless. Every random choice comes from a seeded splitmix64.
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Draw.h"
#include "Mp3.h"

namespace tv::content {

namespace {
// Renders short sound effects and music pieces sample by sample. Each instrument function adds one
// note into a shared Buffer through Add, which decides what happens at the buffer's ends, so
// voices overlap simply by being called in turn. MakeEffect and MakeMusic pick notes and timings,
// then Finish measures the mix with Loudness and Peak and scales it. Order matters: reverb and
// edge fades need the complete mix, and Finish comes last because it moves the samples out. One
// Rng is passed through a whole piece, so adding or dropping a draw changes every later choice in
// that piece.
constexpr double kSr = kSampleRate;
constexpr double kTau = 2 * M_PI;

// Equal temperament around note 69 = 440 Hz: 81 gives 880 Hz. Fractions are allowed, and some
// effects use them to land between semitones.
double MidiHz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// An empty r marks a mono buffer, in which pan is ignored. With wrap set the buffer is a ring;
// without it, samples outside the range are dropped, so a note may safely be longer than the space
// left.
struct Buffer {
  Buffer(size_t frames, bool stereo, bool wrap) : l(frames), r(stereo ? frames : 0), wrap(wrap) {}
  std::vector<float> l, r;
  bool wrap;
  // Adds one sample at `i`, panned (-1 left .. 1 right).
  void Add(long i, double v, double pan = 0) {
    long n = static_cast<long>(l.size());
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: i = -1 becomes n - 1.
    if (wrap) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return;
    if (r.empty()) {
      l[i] += static_cast<float>(v);
      return;
    }
    // Equal-power panning: the squares of the two gains add up to 1, so a centred voice gets 0.707
    // on each side. Pan must stay within -1..1 or the square root has no real result.
    l[i] += static_cast<float>(v * std::sqrt(0.5 * (1 - pan)));
    r[i] += static_cast<float>(v * std::sqrt(0.5 * (1 + pan)));
  }
};

// Half a cosine from 0 up to 1 over `a` seconds. It avoids the click that a sudden onset would
// make; at a = 0 the first test already returns 1, so nothing is divided by zero.
double Attack(double t, double a) { return t >= a ? 1.0 : 0.5 - 0.5 * std::cos(M_PI * t / a); }
// Smooth release after `dur` seconds over `rel` seconds.
double Release(double t, double dur, double rel) {
  if (t <= dur) return 1;
  double x = (t - dur) / rel;
  return x >= 1 ? 0 : 0.5 + 0.5 * std::cos(M_PI * x);
}

// `decay` shortens the bar's ring for clicks that must end within a tenth of a second.
void Marimba(Buffer& b, long at, double f, double vel, double pan = 0, double decay = 0.42) {
  // Every time constant except the attack scales with k. A decay of 0.03 gives k = 0.071 and a
  // note of 0.1 s instead of 1.4 s. The release starts at 1.2k and lasts 0.2k, so it reaches zero
  // just as the loop ends.
  double k = decay / 0.42;
  long n = static_cast<long>(1.4 * k * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr;
    double v = std::sin(kTau * f * t) * std::exp(-t / decay) +
               0.22 * std::sin(kTau * 3.93 * f * t) * std::exp(-t / (0.07 * k)) +
               0.05 * std::sin(kTau * 9.2 * f * t) * std::exp(-t / (0.025 * k));
    b.Add(at + i, vel * v * Attack(t, 0.002) * Release(t, 1.2 * k, 0.2 * k), pan);
  }
}

void EPiano(Buffer& b, long at, double f, double dur, double vel, double pan = 0) {
  long n = static_cast<long>((dur + 0.5) * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr;
    // Depth of the phase modulation, falling from 1.8 to 0.2: the strike is rich in overtones and
    // the held note settles towards a plain sine.
    double index = 1.6 * std::exp(-t / 0.3) + 0.2;
    double v = std::sin(kTau * f * t + index * std::sin(kTau * f * t)) * std::exp(-t / 1.6) +
               0.06 * std::sin(kTau * 7 * f * t) * std::exp(-t / 0.04);
    b.Add(at + i, vel * v * Attack(t, 0.004) * Release(t, dur, 0.4), pan);
  }
}

void Pad(Buffer& b, long at, double f, double dur, double vel) {
  long n = static_cast<long>((dur + 1.0) * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr, l = 0, r = 0;
    for (int k = 1; k <= 4; ++k) {
      // Higher harmonics get weaker. The left copy is tuned up and the right one down by 0.35 %,
      // about 6 cents each, so they drift against each other and the pad sounds wide.
      double w = 1 / std::pow(k, 1.7);
      l += w * std::sin(kTau * f * k * t * 1.0035);
      r += w * std::sin(kTau * f * k * t * 0.9965 + 0.7 * k);
    }
    double env = vel * Attack(t, 0.6) * Release(t, dur, 0.9) * 0.5;
    b.Add(at + i, env * l, -0.6);
    b.Add(at + i, env * r, 0.6);
  }
}

void Bass(Buffer& b, long at, double f, double dur, double vel) {
  long n = static_cast<long>((dur + 0.2) * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr;
    double v = std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 2 * f * t) * std::exp(-t / 0.2);
    b.Add(at + i, vel * v * Attack(t, 0.006) * std::exp(-t / 1.0) * Release(t, dur, 0.12));
  }
}

void Bell(Buffer& b, long at, double f, double vel, double length = 1.6, double pan = 0) {
  static const double ratios[4] = {1, 2.76, 5.4, 8.93}, amps[4] = {1, 0.42, 0.22, 0.1},
                      decays[4] = {0.9, 0.4, 0.18, 0.08};
  long n = static_cast<long>(length * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr, v = 0;
    // The partials are not whole multiples of f, which gives the metallic tone. Higher ones die
    // sooner, and all decays shrink with the note's length.
    for (int k = 0; k < 4; ++k) v += amps[k] * std::sin(kTau * f * ratios[k] * t) * std::exp(-t / (decays[k] * length / 1.6));
    // For a length below 0.1 s the release begins before the note does: at 0.07 it starts from
    // -0.03, so the envelope opens at about 0.79 and still reaches zero at the end.
    b.Add(at + i, vel * v * Attack(t, 0.0015) * Release(t, length - 0.1, 0.1), pan);
  }
}

void Kick(Buffer& b, long at, double vel) {
  long n = static_cast<long>(0.32 * kSr);
  double phase = 0;
  for (long i = 0; i < n; ++i) {
    double t = i / kSr, f = 46 + 64 * std::exp(-t / 0.03);
    // The pitch drops from 110 towards 46 Hz, so phase is summed step by step; each sample then
    // advances by exactly the current frequency.
    phase += kTau * f / kSr;
    b.Add(at + i, vel * std::sin(phase) * std::exp(-t / 0.13) * Attack(t, 0.002));
  }
}

void Shaker(Buffer& b, long at, double vel, Rng& rng, double pan) {
  long n = static_cast<long>(0.09 * kSr);
  double prev = 0;
  for (long i = 0; i < n; ++i) {
    // Draws one random number per sample from the piece's shared Rng, so changing the shaker's
    // length also changes the notes chosen after it.
    double t = i / kSr, x = rng.Range(-1, 1), hp = x - prev;  // a plain first difference: bright
    prev = x;
    b.Add(at + i, vel * 0.5 * hp * Attack(t, 0.006) * std::exp(-t / 0.025), pan);
  }
}

void Rim(Buffer& b, long at, double vel, double pan) {
  long n = static_cast<long>(0.06 * kSr);
  for (long i = 0; i < n; ++i) {
    double t = i / kSr;
    b.Add(at + i, vel * (std::sin(kTau * 1650 * t) * std::exp(-t / 0.01) +
                         0.4 * std::sin(kTau * 420 * t) * std::exp(-t / 0.02)) * Attack(t, 0.001), pan);
  }
}

// Schroeder reverb, run over the loop twice so that its state at the end
// flows into the start (wrap) or once over a linear buffer.
void Reverb(Buffer& b, double wet) {
  auto process = [&](std::vector<float>& x, int spread) {
    if (x.empty()) return;
    // Delay lengths in samples. The right channel's are shifted by `spread` so that its echoes
    // fall at other times than the left's and the room sounds wide.
    const int combs[4] = {1557 + spread, 1617 + spread, 1491 + spread, 1422 + spread};
    const int alls[2] = {225 + spread / 2, 556 + spread / 2};
    std::vector<std::vector<float>> cb(4), ab(2);
    for (int k = 0; k < 4; ++k) cb[k].assign(combs[k], 0);
    for (int k = 0; k < 2; ++k) ab[k].assign(alls[k], 0);
    std::array<size_t, 4> ci{};
    std::array<size_t, 2> ai{};
    std::array<float, 4> lp{};
    std::vector<float> out(x.size());
    int passes = b.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (size_t i = 0; i < x.size(); ++i) {
        // The input is quartered because four delay lines are summed below.
        float in = x[i] * 0.25f, s = 0;
        for (int k = 0; k < 4; ++k) {
          float y = cb[k][ci[k]];
          // Averaging with the previous value dulls each repeat a little more. This filter has
          // unit gain at low frequencies, so the feedback factor 0.8 is the loop's largest gain;
          // at 1 or above the echoes would never die away.
          lp[k] = y * 0.75f + lp[k] * 0.25f;
          cb[k][ci[k]] = in + lp[k] * 0.8f;
          ci[k] = (ci[k] + 1) % cb[k].size();
          s += y;
        }
        for (int k = 0; k < 2; ++k) {
          float y = ab[k][ai[k]];
          ab[k][ai[k]] = s + y * 0.5f;
          s = y - s * 0.5f;
          ai[k] = (ai[k] + 1) % ab[k].size();
        }
        // Only the last pass is kept. x stays untouched until both passes are over, so the second
        // hears the same dry signal, but with the delay lines already filled by the loop's end.
        if (pass == passes - 1) out[i] = s;
      }
    for (size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(wet) * out[i];
  };
  process(b.l, 0);
  process(b.r, 23);
}

// Second-order filter with coefficients already divided by a0. z1 and z2 carry state between
// samples, so each channel needs a fresh filter.
struct Biquad {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double Run(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages of loudness measurement, for 44.1 kHz.
std::array<Biquad, 2> KWeighting() {
  double G = 3.99984385397, Q = 0.7071752369554193, fc = 1681.9744509555319;
  double A = std::pow(10, G / 40), w = kTau * fc / kSr, al = std::sin(w) / (2 * Q), c = std::cos(w);
  double a0 = (A + 1) - (A - 1) * c + 2 * std::sqrt(A) * al;
  Biquad shelf{A * ((A + 1) + (A - 1) * c + 2 * std::sqrt(A) * al) / a0,
               -2 * A * ((A - 1) + (A + 1) * c) / a0,
               A * ((A + 1) + (A - 1) * c - 2 * std::sqrt(A) * al) / a0,
               2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - 2 * std::sqrt(A) * al) / a0};
  double fh = 38.13547087613982, Qh = 0.5003270373253953;
  // The same helper variables are reused for the high-pass stage, so the shelf must be complete
  // before this line.
  w = kTau * fh / kSr, al = std::sin(w) / (2 * Qh), c = std::cos(w);
  a0 = 1 + al;
  Biquad hp{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - al) / a0};
  return {shelf, hp};
}

// Takes the samples out of b, which must not be used afterwards. The peak ceiling wins over the
// loudness target: a mix at -26 with peak 0.5 and target -16 asks for a gain of 3.16, but gets
// 0.89 / 0.5 = 1.78 and ends up quieter than the target. Silence has peak 0, skips the division
// and stays silent.
Audio Finish(Buffer& b, double targetLufs) {
  Audio a{std::move(b.l), std::move(b.r)};
  double lufs = Loudness(a), peak = Peak(a);
  double gain = std::pow(10, (targetLufs - lufs) / 20);
  if (peak * gain > 0.89) gain = 0.89 / peak;  // -1 dBFS ceiling: never clip
  for (auto* ch : {&a.left, &a.right})
    for (float& v : *ch) v = static_cast<float>(v * gain);
  return a;
}

// Short fade at both ends of an effect, so it starts and stops at zero.
void Edges(Buffer& b) {
  // Ten milliseconds, but at most a quarter of the buffer, which matters only for sounds under 40
  // ms. Counting back from the end, g is 0 at the very last sample.
  long n = static_cast<long>(b.l.size()), fade = std::min<long>(n / 4, static_cast<long>(0.01 * kSr));
  for (auto* ch : {&b.l, &b.r})
    for (long i = 0; i < fade && !ch->empty(); ++i) {
      double g = static_cast<double>(i) / fade;
      (*ch)[n - 1 - i] = static_cast<float>((*ch)[n - 1 - i] * g);
    }
}

long Sec(double s) { return static_cast<long>(s * kSr); }

}  // namespace

// Sums the mean square of each filtered channel over its whole length, without gating, so silent
// stretches lower the result. The floor of 1e-12 keeps the logarithm finite: silence reads about
// -120.7.
double Loudness(const Audio& a) {
  double sum = 0;
  for (const auto* ch : {&a.left, &a.right}) {
    if (ch->empty()) continue;
    auto k = KWeighting();
    double s = 0;
    for (float v : *ch) {
      double y = k[1].Run(k[0].Run(v));
      s += y * y;
    }
    sum += s / ch->size();
  }
  return -0.691 + 10 * std::log10(std::max(sum, 1e-12));
}

double Peak(const Audio& a) {
  double p = 0;
  for (const auto* ch : {&a.left, &a.right})
    for (float v : *ch) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

// The position in the list is the effect number, so it must stay in step with the switch in
// MakeEffect. Numbers out of range give an empty string.
const char* EffectName(int number) {
  static const char* kNames[kEffectCount] = {
      "bright chime: fastest correct answer", "soft click: an answer entry",
      "pop: a panel appears",                 "low click: an entry deleted",
      "countdown tick",                       "countdown go",
      "whoosh: page change",                  "soft chime: slow correct answer",
      "ding: a star won",                     "tick: points counting",
      "sparkle: bonus points",                "chime: middle-speed correct answer",
      "blip: entry refused",                  "low buzz: wrong answer",
      "fanfare: rank shown",                  "click: a button pressed"};
  return number >= 0 && number < kEffectCount ? kNames[number] : "";
}

// Of the cases below only the whoosh draws from rng, so the seed changes nothing in the others. A
// number without a case gets the button click in a 0.36 s buffer.
Audio MakeEffect(int number, std::uint64_t seed) {
  Rng rng(HashName("se" + std::to_string(number), seed));
  double len = 0.36;
  switch (number) {
    case 1: case 15: len = 0.12; break;
    case 2: len = 0.16; break;
    case 3: len = 0.2; break;
    case 4: len = 0.2; break;
    case 9: len = 0.07; break;
    case 12: len = 0.24; break;
    case 6: len = 0.32; break;
    default: break;
  }
  // Mono and not wrapping: a voice longer than the effect is cut at the end, and Edges then hides
  // the cut.
  Buffer b(static_cast<size_t>(Sec(len)), false, false);
  switch (number) {
    case 0:  // rising major arpeggio of bells: the brightest
      // Offsets 0, 4 and 7 semitones, a major triad on note 84, each note softer than the one
      // before.
      for (int i = 0; i < 3; ++i) Bell(b, Sec(0.045 * i), MidiHz(84 + (i == 1 ? 4 : i * 3.5)), 0.8 - i * 0.12, 0.5);
      Bell(b, Sec(0.14), MidiHz(96), 0.25, 0.3);
      break;
    case 1: Marimba(b, 0, MidiHz(81), 0.9, 0, 0.03); break;
    case 2:
      for (long i = 0; i < Sec(len); ++i) {
        // f multiplies t directly instead of being summed into a phase, so the pitch heard climbs
        // at twice the slope of f.
        double t = i / kSr, f = 380 + 700 * (t / len);
        b.Add(i, std::sin(kTau * f * t) * Attack(t, 0.004) * std::exp(-t / 0.05));
      }
      break;
    case 3:
      Marimba(b, 0, MidiHz(76), 0.8, 0, 0.035);
      Marimba(b, Sec(0.07), MidiHz(69), 0.7, 0, 0.04);
      break;
    case 4: Marimba(b, 0, MidiHz(84), 0.8, 0, 0.05); Rim(b, 0, 0.25, 0); break;
    case 5:
      for (int m : {79, 83, 86}) Marimba(b, 0, MidiHz(m), 0.5);
      Bell(b, 0, MidiHz(91), 0.35, 0.36);
      break;
    case 6: {  // soft noise swept up and down
      double lp = 0;
      for (long i = 0; i < Sec(len); ++i) {
        // Filter coefficient: larger lets more treble through. It goes from 0.04 to 0.29 at the
        // midpoint and back, in step with the volume.
        double t = i / kSr, k = 0.04 + 0.25 * std::sin(M_PI * t / len);
        lp += k * (rng.Range(-1, 1) - lp);
        b.Add(i, lp * std::sin(M_PI * t / len));
      }
      break;
    }
    case 7: Marimba(b, 0, MidiHz(72), 0.8); Marimba(b, Sec(0.09), MidiHz(79), 0.6); break;
    case 8: Bell(b, 0, MidiHz(88), 0.8, 0.36); break;
    case 9: Bell(b, 0, MidiHz(93), 0.6, 0.07); break;
    case 10:
      for (int i = 0; i < 5; ++i) Bell(b, Sec(0.05 * i), MidiHz(86 + i * 2.4), 0.5, 0.2);
      break;
    case 11:
      Marimba(b, 0, MidiHz(76), 0.8);
      Bell(b, Sec(0.08), MidiHz(81), 0.5, 0.28);
      break;
    case 12:  // two short, round blips going down: "no"
      for (int k = 0; k < 2; ++k)
        for (long i = 0; i < Sec(0.08); ++i) {
          double t = i / kSr, f = k ? 196 : 247;
          double v = std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 3 * f * t);
          b.Add(Sec(0.11 * k) + i, v * Attack(t, 0.005) * Release(t, 0.06, 0.02));
        }
      break;
    case 13: {  // low, gentle buzz: few harmonics, soft edges, a little droop
      for (long i = 0; i < Sec(len); ++i) {
        double t = i / kSr, f = 130 - 14 * t / len, v = 0;
        // The small factor on k stretches the harmonics slightly out of tune, which makes the buzz
        // rough.
        for (int k = 1; k <= 5; ++k) v += std::sin(kTau * f * k * t * (1 + 0.004 * k)) / (k * 1.3);
        b.Add(i, v * Attack(t, 0.02) * Release(t, len - 0.12, 0.1));
      }
      break;
    }
    case 14:
      for (int i = 0; i < 4; ++i) Marimba(b, Sec(0.06 * i), MidiHz(72 + std::array<int, 4>{0, 4, 7, 12}[i]), 0.7);
      Bell(b, Sec(0.18), MidiHz(96), 0.3, 0.18);
      break;
    default: Marimba(b, 0, MidiHz(79), 0.7, 0, 0.03); Rim(b, 0, 0.15, 0); break;  // 15: UI click
  }
  Edges(b);
  return Finish(b, -16);
}

namespace {
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
// MIDI note of scale degree d, counted from 0, above `key`. Degree 9 is an octave plus the third,
// key + 16. Division truncates towards zero, so negative degrees other than whole octaves need 12
// taken off: -1 gives 11 - 12, a semitone below the key.
int Degree(int key, int d) { return key + 12 * (d / 7) + kMajor[((d % 7) + 7) % 7] - (d < 0 && d % 7 ? 12 : 0); }

// melody is the chance that a step of the rhythm sounds; perc and ep scale the volume of the
// percussion and the electric piano. The rows in MakeMusic are picked by the numeric value of
// MusicKind, so their order must match it.
struct Style {
  int bpms[3];
  int bars;
  double melody, perc, ep;
};
}  // namespace

Audio MakeMusic(MusicKind kind, int index, std::uint64_t seed) {
  Rng rng(HashName("music" + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(index), seed));
  const Style styles[3] = {{{92, 98, 100}, 8, 0.8, 0.35, 0.8},   // title: calm, sung melody
                           {{105, 108, 112}, 10, 0.55, 0.8, 0.6},  // gameplay: steady, sparse tune
                           {{112, 116, 120}, 4, 1.0, 0.7, 0.7}};   // result: bright and short
  const Style& st = styles[static_cast<int>(kind)];
  int bpm = st.bpms[(index + rng.Int(0, 3)) % 3];
  if (kind == MusicKind::Result) bpm = 120;  // 4 bars at 120: eight seconds
  // Rounded to whole samples once, with bars built from it, so the loop's length is an exact
  // multiple of the beat. At 44.1 kHz, 120 bpm gives 22050.
  long spb = static_cast<long>(std::lround(kSr * 60 / bpm));
  long bar = spb * 4, length = bar * st.bars;
  bool loop = kind != MusicKind::Result;
  long tail = loop ? 0 : spb * 3;  // the result's last chord rings out
  Buffer b(static_cast<size_t>(length + tail), true, loop);
  // Start frame of an eighth-note step, 0..7, within a bar.
  auto at = [&](int barIndex, double step8) { return barIndex * bar + std::lround(step8 * spb / 2); };

  static const int kProgressions[6][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4},
                                          {0, 3, 5, 4}, {3, 4, 2, 5}, {0, 2, 3, 4}};
  const int* prog = kProgressions[rng.Int(0, 6)];
  if (kind == MusicKind::Result) {
    static const int kEnding[4] = {0, 3, 4, 0};
    prog = kEnding;
  }
  int key = 60 + std::array<int, 6>{0, 2, 5, 7, -3, -1}[rng.Int(0, 6)];

  // Melody: a two-bar phrase on the pentatonic scale, answered by a variant.
  static const int kRhythms[5][8] = {{1, 0, 1, 0, 1, 1, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 0},
                                     {1, 1, 0, 1, 0, 1, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 1},
                                     {1, 0, 0, 0, 1, 0, 1, 0}};
  const int penta[5] = {0, 1, 2, 4, 5};
  int phrase[2][8];
  int rhythm[2] = {rng.Int(0, 5), rng.Int(0, 5)};
  int pos = 7 + rng.Int(0, 3);  // index into a pentatonic ladder
  // A random walk that runs on from the first phrase into the second. The clamp to 5..13 keeps
  // pentaNote between degrees 0 and 11, from the key up to 19 semitones above it.
  for (int h = 0; h < 2; ++h)
    for (int s = 0; s < 8; ++s) {
      pos = std::clamp(pos + rng.Int(-2, 3), 5, 13);
      phrase[h][s] = pos;
    }
  auto pentaNote = [&](int p) { return Degree(key, (p / 5) * 7 + penta[p % 5] - 7); };

  for (int i = 0; i < st.bars; ++i) {
    int chord = prog[i % 4];
    int root = Degree(key - 12, chord);
    // Pad: the chord, held for the bar.
    for (int k : {0, 2, 4}) Pad(b, at(i, 0), MidiHz(Degree(key, chord + k)), (bar - spb / 4) / kSr, 0.11);
    // Electric piano comping: chord stabs.
    const double stabs[3] = {0, 3, 6};
    for (double s : stabs) {
      if (kind == MusicKind::Title && s == 3) continue;
      for (int k : {0, 2, 4, 6}) {
        if (k == 6 && rng.Uniform() < 0.5) continue;
        // A little spread in time and touch keeps the stabs from sounding mechanical.
        EPiano(b, at(i, s) + k * 90, MidiHz(Degree(key, chord + k)), spb * 1.2 / kSr,
               0.14 * st.ep * rng.Range(0.8, 1.0), (k - 3) * 0.15);
      }
    }
    // Bass.
    Bass(b, at(i, 0), MidiHz(root), spb * 1.6 / kSr, 0.5);
    Bass(b, at(i, 4), MidiHz(rng.Uniform() < 0.5 ? root : Degree(key - 12, chord + 4)), spb * 1.4 / kSr, 0.42);
    if (kind != MusicKind::Title && rng.Uniform() < 0.5) Bass(b, at(i, 7), MidiHz(root + 12), spb * 0.4 / kSr, 0.3);
    // Melody.
    int h = (i / 2) % 2, r = rhythm[(i % 2)];
    bool last = i == st.bars - 1;
    for (int s = 0; s < 8; ++s) {
      // The random draw happens only on steps the rhythm marks, because of the short circuit.
      if (!kRhythms[r][s] || rng.Uniform() > st.melody) continue;
      int p = phrase[h][s];
      int note = pentaNote(p);
      if (s == 0 || s == 4) {  // strong beats sit on a chord tone
        // Looks for the nearest chord tone in two octaves; on a tie the first found stays. With
        // key 60 and chord 0, note 69 has 67 at distance 2 and 72 at distance 3, so it becomes 67.
        int best = note, dist = 99;
        for (int k : {0, 2, 4})
          for (int o : {12, 24}) {
            int c = Degree(key, chord + k) - 12 + o;
            if (std::abs(c - note) < dist) dist = std::abs(c - note), best = c;
          }
        note = best;
      }
      // Comes after the chord-tone choice and overrides it, so the tune ends on the key note.
      if (last && s >= 4) note = Degree(key + 12, 0);
      Marimba(b, at(i, s), MidiHz(note), (s % 4 == 0 ? 0.34 : 0.28) * rng.Range(0.85, 1.0), 0.2);
    }
    if (kind == MusicKind::Result) {  // bright arpeggio climbing every bar
      for (int s = 0; s < 8; ++s) Bell(b, at(i, s), MidiHz(Degree(key + 12, chord + (s % 4) * 2)), 0.08, 0.8, 0.3);
    }
    // Percussion.
    for (int s = 0; s < 8; ++s) {
      bool kick = kind == MusicKind::Title ? s == 0 : (s == 0 || s == 4);
      if (kick) Kick(b, at(i, s), 0.55 * st.perc);
      Shaker(b, at(i, s), (s % 2 ? 0.09 : 0.05) * st.perc, rng, 0.3);
      if (kind != MusicKind::Title && (s == 2 || s == 6)) Rim(b, at(i, s), 0.1 * st.perc, -0.3);
    }
  }
  if (kind == MusicKind::Result) {  // the closing chord on the tonic
    // Starts where the last bar ends, in the three-beat tail. At 120 bpm that is 1.5 s, enough for
    // the 1.4 s bells.
    for (int k : {0, 2, 4, 7}) Bell(b, length, MidiHz(Degree(key + 12, k)), 0.18, 1.4, (k - 3) * 0.2);
    Pad(b, length, MidiHz(Degree(key, 0)), 0.8, 0.2);
  }
  // Runs before the fade below, so that the echoes fade out too.
  Reverb(b, 0.22);
  if (!loop) {  // fade the tail out to silence
    long n = static_cast<long>(b.l.size()), fade = spb;
    for (long i = 0; i < fade; ++i) {
      double g = 0.5 - 0.5 * std::cos(M_PI * i / fade);
      b.l[n - 1 - i] = static_cast<float>(b.l[n - 1 - i] * g);
      b.r[n - 1 - i] = static_cast<float>(b.r[n - 1 - i] * g);
    }
  }
  return Finish(b, -18);
}

}  // namespace tv::content
