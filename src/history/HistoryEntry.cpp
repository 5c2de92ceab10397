/*
 * Turns plays and monthly summaries into single JSON lines and back, and folds a play into its
 * month. FromLevel builds an entry from the game's state, ToJson writes it, and FromJson checks
 * types and ranges so that a line is accepted whole or not at all. MonthSummary::Add counts span
 * tests apart from other plays and lets practice into the totals but not the bests. Writing and
 * reading must stay in step: a key that one side requires and the other leaves out makes the line
 * unreadable.
 */
#include "history/HistoryEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "play/GameManager.h"
#include "platform/device/Device.h"

namespace tv {
namespace {

using json = nlohmann::json;

// A letter's position is its order, S being 0 and G 7. Both parsers refuse an order of 8 or more,
// so a letter added here means changing those tests too.
constexpr const char* kRanks = "SABCDEFG";
const char* const kKinds[] = {"level", "challenge", "practice", "span"};
const char* const kTwists[] = {"turn", "mirror", "repeat"};

bool KnownKind(const std::string& kind) {
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; });
}

// "YYYY-MM-DDTHH:MM:SS" with a real calendar date; its day key, or 0.
std::int32_t DayKeyOf(const std::string& at) {
  int y, mo, d, h, mi, s;
  char tail;
  // Exactly six conversions are wanted. `tail` catches leftovers: "2024-06-15T09:30:5x" has the
  // right length but gives seven, so it is refused.
  if (at.size() != 19 || std::sscanf(at.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return 0;
  }
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The tests for below zero are needed because %2d also reads "-1". February passes with 29 days
  // here and is settled by the leap year test below.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59 ||
      h < 0 || mi < 0 || s < 0) {
    return 0;
  }
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (mo == 2 && d == 29 && !leap) return 0;
  // 2024-06-15 gives 20240615, so keys compare in date order and dividing by 100 gives the month
  // key.
  return y * 10000 + mo * 100 + d;
}

// The value at `key` when it is a whole number within [lo, hi].
std::optional<std::int64_t> Whole(const json& doc, const char* key, std::int64_t lo, std::int64_t hi) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
  // An unsigned value above INT64_MAX is capped before the cast, which could otherwise make it
  // negative. Where `hi` is INT64_MAX, as for points, such a value is therefore read as INT64_MAX.
  std::int64_t v = it->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), INT64_MAX))
                                            : it->get<std::int64_t>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// Whole numbers are accepted too, so 100 and 100.0 read alike.
std::optional<double> Real(const json& doc, const char* key, double lo, double hi) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::string> Word(const json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Seconds as stored: milliseconds are enough and keep the lines short.
double Milli(double v) { return std::round(v * 1000) / 1000; }

// Parsing with exceptions off gives a discarded value for broken text; that and any other
// non-object become null, so callers need just the is_object test.
json Object(const std::string& line) {
  json doc = json::parse(line, nullptr, false);
  return doc.is_object() ? doc : json();
}

}  // namespace

int RankOrder(const std::string& rank) {
  if (rank.size() != 1) return 100;
  const char* p = std::strchr(kRanks, rank[0]);
  // strchr also finds the string's closing zero when asked for a zero character, hence the test of
  // *p. Lower case letters are not found and give 100.
  return p && *p ? static_cast<int>(p - kRanks) : 100;
}

std::int32_t HistoryEntry::DayKey() const { return DayKeyOf(at); }

HistoryEntry HistoryEntry::FromLevel(const GameManager& gm, double accuracy, double average, const std::string& rank,
                                     std::int64_t points) {
  HistoryEntry e;
  e.kind = gm.challenge ? "challenge" : "level";
  LocalDateTime t = Device::Now();
  char buf[32];
  // The zero padding matters: DayKeyOf accepts exactly 19 characters.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  e.at = buf;
  e.number = gm.level;
  e.mode = gm.gameMode;
  e.items = gm.MaxNum;
  if (GameMode::Grid(gm.gameMode)) {
    // The side is the root of the cell count: 16 cells give 4. max keeps a negative count out of
    // the square root.
    e.grid = static_cast<std::int32_t>(std::lround(std::sqrt(std::max(0, gm.randomNum))));
  }
  if (gm.RotateOk || gm.PlaceRotate) e.twists.push_back("turn");
  if (gm.MirrorOK) e.twists.push_back("mirror");
  if (gm.RepeatOk) e.twists.push_back("repeat");
  e.showing = gm.showing;
  e.corrects = gm.corrects;
  e.rounds = gm.MaxRound;
  e.accuracy = accuracy;
  e.average = average;
  // Without a time above zero `fastest` stays unset and is written as null.
  if (gm.fastestReaction > 0) e.fastest = Milli(gm.fastestReaction);
  e.rank = rank;
  // RankOrder knows capitals only, so a rank left as "s" would make the written line unreadable.
  // The unsigned char parameter keeps toupper within the range it is defined for.
  std::transform(e.rank.begin(), e.rank.end(), e.rank.begin(), [](unsigned char c) { return std::toupper(c); });
  e.points = points;
  return e;
}

std::string HistoryEntry::ToJson() const {
  nlohmann::ordered_json doc;
  doc["at"] = at;
  doc["kind"] = kind;
  doc["number"] = number;
  doc["mode"] = mode;
  doc["items"] = items;
  doc["grid"] = grid;
  doc["twists"] = twists;
  doc["showing"] = Milli(showing);
  doc["corrects"] = corrects;
  doc["rounds"] = rounds;
  doc["accuracy"] = accuracy;
  doc["average"] = Milli(average);
  doc["fastest"] = fastest ? json(Milli(*fastest)) : json(nullptr);
  doc["rank"] = rank;
  doc["points"] = points;
  if (span) doc["span"] = Milli(*span);
  // Only where it holds, so the other lines keep their bytes.
  if (partial) doc["partial"] = true;
  // No indent puts everything on one line, and line breaks inside strings are escaped, so an entry
  // is one line of the file. Invalid UTF-8 is replaced instead of throwing.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<HistoryEntry> HistoryEntry::FromJson(const std::string& line) {
  json doc = Object(line);
  if (!doc.is_object()) return std::nullopt;
  HistoryEntry e;
  auto kind = Word(doc, "kind");
  auto at = Word(doc, "at");
  auto rank = Word(doc, "rank");
  auto number = Whole(doc, "number", 0, 100000);
  auto mode = Whole(doc, "mode", 0, 5);
  auto items = Whole(doc, "items", 0, 1000);
  auto grid = Whole(doc, "grid", 0, 100);
  auto showing = Real(doc, "showing", 0, 3600);
  auto rounds = Whole(doc, "rounds", 0, 100000);
  // Right answers can't exceed rounds. If rounds is missing the limit 0 is just a filler, as the
  // line is refused below anyway.
  auto corrects = Whole(doc, "corrects", 0, rounds ? *rounds : 0);
  auto accuracy = Real(doc, "accuracy", 0, 100);
  auto average = Real(doc, "average", 0, 86400);
  auto points = Whole(doc, "points", 0, INT64_MAX);
  const bool spanTest = kind == "span";
  // An empty rank has order 100 and passes for a span test only.
  if (!kind || !KnownKind(*kind) || !at || DayKeyOf(*at) == 0 || !rank ||
      (RankOrder(*rank) >= 8 && !(spanTest && rank->empty())) || !number ||
      !mode || !items || !grid || !showing || !rounds || !corrects || !accuracy || !average || !points) {
    return std::nullopt;
  }
  auto twists = doc.find("twists");
  if (twists == doc.end() || !twists->is_array()) return std::nullopt;
  // One unknown twist refuses the whole line; an empty list is fine.
  for (const json& t : *twists) {
    if (!t.is_string() || std::none_of(std::begin(kTwists), std::end(kTwists),
                                       [&](const char* k) { return t.get<std::string>() == k; })) {
      return std::nullopt;
    }
    e.twists.push_back(t.get<std::string>());
  }
  auto fastest = doc.find("fastest");
  // The key must be there even when no time exists; null is how ToJson says so.
  if (fastest == doc.end()) return std::nullopt;
  if (!fastest->is_null()) {
    e.fastest = Real(doc, "fastest", 0, 3600);
    if (!e.fastest) return std::nullopt;
  }
  // A span test always carries its span; nothing else does.
  if (doc.contains("span") != spanTest) return std::nullopt;
  if (spanTest) {
    e.span = Real(doc, "span", 0, 1000);
    if (!e.span) return std::nullopt;
  }
  // Only a span test is left part-way, and then it says so with true.
  if (auto it = doc.find("partial"); it != doc.end()) {
    if (!spanTest || !it->is_boolean() || !it->get<bool>()) return std::nullopt;
    e.partial = true;
  }
  e.kind = *kind;
  e.at = *at;
  e.rank = *rank;
  // The casts lose nothing, since the largest limit among these values is 100000.
  e.number = static_cast<std::int32_t>(*number);
  e.mode = static_cast<std::int32_t>(*mode);
  e.items = static_cast<std::int32_t>(*items);
  e.grid = static_cast<std::int32_t>(*grid);
  e.showing = *showing;
  e.rounds = static_cast<std::int32_t>(*rounds);
  e.corrects = static_cast<std::int32_t>(*corrects);
  e.accuracy = *accuracy;
  e.average = *average;
  e.points = *points;
  return e;
}

// Doesn't compare month or mode with the entry's; the caller picks the matching summary, as
// History::Roll does.
void MonthSummary::Add(const HistoryEntry& e) {
  // Day 15 sets bit 15, and a second play that day changes nothing. This comes before the span
  // branch, so a span test also makes a played day.
  days |= 1u << (e.DayKey() % 100);
  if (e.IsSpan()) {
    spans += 1;
    // A test left part-way counts in `spans` but can't set the best.
    if (e.IsMeasuredSpan() && e.span && (!bestSpan || *e.span > *bestSpan)) bestSpan = e.span;
    return;
  }
  plays += 1;
  rounds += e.rounds;
  corrects += e.corrects;
  // Stops at INT64_MAX. The test comes before the addition because signed overflow is undefined,
  // and it relies on e.points not being negative.
  points = points > INT64_MAX - e.points ? INT64_MAX : points + e.points;
  if (!e.CountsForBests()) return;
  bestAccuracy = std::max(bestAccuracy, e.accuracy);
  if (!bestAverage || e.average < *bestAverage) bestAverage = e.average;
  if (e.fastest && (!fastest || *e.fastest < *fastest)) fastest = e.fastest;
  // A lower order is better: A (1) replaces B (2).
  if (bestRank.empty() || RankOrder(e.rank) < RankOrder(bestRank)) bestRank = e.rank;
}

std::string MonthSummary::ToJson() const {
  nlohmann::ordered_json doc;
  doc["kind"] = "month";
  doc["month"] = month;
  doc["mode"] = mode;
  doc["plays"] = plays;
  doc["rounds"] = rounds;
  doc["corrects"] = corrects;
  doc["points"] = points;
  doc["days"] = days;
  doc["bestAccuracy"] = bestAccuracy;
  doc["bestAverage"] = bestAverage ? json(*bestAverage) : json(nullptr);
  doc["fastest"] = fastest ? json(*fastest) : json(nullptr);
  doc["bestRank"] = bestRank;
  // Written only where there were span tests, so older summaries keep their bytes.
  if (spans > 0) {
    doc["spans"] = spans;
    doc["bestSpan"] = bestSpan ? json(*bestSpan) : json(nullptr);
  }
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<MonthSummary> MonthSummary::FromJson(const std::string& line) {
  json doc = Object(line);
  if (!doc.is_object() || Word(doc, "kind") != "month") return std::nullopt;
  MonthSummary s;
  auto month = Whole(doc, "month", 197001, 999912);
  auto mode = Whole(doc, "mode", 0, 5);
  auto plays = Whole(doc, "plays", 0, INT32_MAX);
  // A missing key means no span tests, but a key that is present must be at least 1, because
  // ToJson leaves it out at zero.
  auto spans = doc.contains("spans") ? Whole(doc, "spans", 1, INT32_MAX) : std::optional<std::int64_t>(0);
  auto rounds = Whole(doc, "rounds", 0, INT64_MAX);
  auto corrects = Whole(doc, "corrects", 0, rounds ? *rounds : 0);
  auto points = Whole(doc, "points", 0, INT64_MAX);
  // The limit has bits 1 to 31 set, one for each possible day.
  auto days = Whole(doc, "days", 0, 0xFFFFFFFEll);
  auto accuracy = Real(doc, "bestAccuracy", 0, 100);
  auto rank = Word(doc, "bestRank");
  // The range alone would let 202413 through, so the last two digits are tested as a month. A
  // summary of nothing, with neither plays nor spans, is refused.
  if (!month || *month % 100 < 1 || *month % 100 > 12 || !mode || !plays || !rounds || !corrects || !points ||
      !days || !accuracy || !rank || (RankOrder(*rank) >= 8 && !rank->empty()) || !spans ||
      *plays + *spans == 0) {
    return std::nullopt;
  }
  if (*spans > 0) {
    auto it = doc.find("bestSpan");
    if (it == doc.end()) return std::nullopt;
    // Null is valid: every span test of the month may have been left part-way.
    if (!it->is_null()) {
      s.bestSpan = Real(doc, "bestSpan", 0, 1000);
      if (!s.bestSpan) return std::nullopt;
    }
  }
  s.spans = static_cast<std::int32_t>(*spans);
  // Both keys must be present. Null leaves the field unset, and a number goes straight into the
  // summary through the pointer.
  for (auto [key, field] : {std::pair{"bestAverage", &s.bestAverage}, std::pair{"fastest", &s.fastest}}) {
    auto it = doc.find(key);
    if (it == doc.end()) return std::nullopt;
    if (it->is_null()) continue;
    *field = Real(doc, key, 0, 86400);
    if (!*field) return std::nullopt;
  }
  s.month = static_cast<std::int32_t>(*month);
  s.mode = static_cast<std::int32_t>(*mode);
  s.plays = static_cast<std::int32_t>(*plays);
  s.rounds = *rounds;
  s.corrects = *corrects;
  s.points = *points;
  s.days = static_cast<std::uint32_t>(*days);
  s.bestAccuracy = *accuracy;
  s.bestRank = *rank;
  return s;
}

}  // namespace tv
