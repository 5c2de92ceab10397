/*
 * Turns a SaveData record into JSON text and back, with the table kFields driving both directions.
 * ToJson walks the table and writes each member under its key. ParseSave feeds the parser's events
 * to RecordReader, which looks a key up in the table, remembers the entry and stores the value
 * that follows, cut to the entry's range. A cut value is reported but kept, while a wrong type or
 * broken JSON ends the read without a record.
 */
#include "playerdata/SaveData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "base/GameConfig.h"
#include "platform/storage/WholeNumber.h"
#include "platform/ui/InputField.h"

namespace tv {
namespace {

using json = nlohmann::json;
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// The range a stored value must lie in; those tied to the game's sizes are
// resolved against the limits of the read.
enum class Bound { Any, NonNegative, Levels, PlayerLevel, Challenges };

struct Int32Field {
  std::int32_t SaveData::*member;
  Bound bound = Bound::Any;
};
struct Int64Field {
  std::int64_t SaveData::*member;
  Bound bound = Bound::Any;
};
struct ArrayField {
  std::vector<std::int32_t> SaveData::*member;
  Bound count;             // entries beyond count + 1 are dropped
  std::int32_t maxEntry;   // each entry lies in 0..maxEntry
};
struct TextField {
  std::string SaveData::*member;
};
// A new saved member needs an entry in kFields; the kind held by the variant decides which JSON
// type the reader accepts for it.
struct Field {
  const char* key;
  std::variant<Int32Field, Int64Field, ArrayField, TextField> member;
};

// The file's keys, in the order they are written.
const Field kFields[] = {
    {"gameMaxLevel", Int32Field{&SaveData::gameMaxLevel, Bound::Levels}},
    {"playerLevel", Int32Field{&SaveData::playerLevel, Bound::PlayerLevel}},
    {"star", ArrayField{&SaveData::star, Bound::Levels, 3}},
    {"point", Int64Field{&SaveData::point, Bound::NonNegative}},
    {"curretMonthPoint", Int64Field{&SaveData::curretMonthPoint, Bound::NonNegative}},
    {"lastMonthPoint", Int64Field{&SaveData::lastMonthPoint, Bound::NonNegative}},
    {"bestMonthPoint", Int64Field{&SaveData::bestMonthPoint, Bound::NonNegative}},
    {"currentMonth", Int32Field{&SaveData::currentMonth}},
    {"currentYear", Int32Field{&SaveData::currentYear}},
    {"currentDate", Int32Field{&SaveData::currentDate}},
    {"loginDate", Int32Field{&SaveData::loginDate}},
    {"bestMonth", Int32Field{&SaveData::bestMonth}},
    {"bestYear", Int32Field{&SaveData::bestYear}},
    {"playerName", TextField{&SaveData::playerName}},
    {"playerPicture", Int32Field{&SaveData::playerPicture}},
    {"challengeMaxLevel", Int32Field{&SaveData::challengeMaxLevel, Bound::Challenges}},
    {"challengeStar", ArrayField{&SaveData::challengeStar, Bound::Challenges, 3}},
    {"challengeOpen", ArrayField{&SaveData::challengeOpen, Bound::Challenges, 1}},
    {"music", Int32Field{&SaveData::music}},
    {"se", Int32Field{&SaveData::se}},
    {"language", Int32Field{&SaveData::language}},
};

struct Range {
  std::int64_t lo, hi;
};

// With limits.levels at 10, Levels gives 0..10 and PlayerLevel 1..11. The limits must not be
// negative, since std::clamp requires lo <= hi.
Range RangeOf(Bound bound, const SaveLimits& limits) {
  switch (bound) {
    case Bound::NonNegative: return {0, kMax64};
    case Bound::Levels: return {0, limits.levels};
    case Bound::PlayerLevel: return {1, static_cast<std::int64_t>(limits.levels) + 1};
    case Bound::Challenges: return {0, limits.challenges};
    case Bound::Any: break;
  }
  return {kMin64, kMax64};
}

// Builds the record straight from the parser's events, so that nothing the
// file claims (a count, an array of millions) is allocated beyond the limits.
// A known key with a value of the wrong type stops the read: the file is damaged.
class RecordReader {
 public:
  RecordReader(SaveData& out, const SaveLimits& limits) : out_(out), limits_(limits) {}

  bool clamped() const { return clamped_; }
  const std::string& problem() const { return problem_; }

  bool null() { return Other("null"); }
  bool boolean(bool) { return Other("a boolean"); }
  bool binary(json::binary_t&) { return Other("binary data"); }
  bool number_integer(json::number_integer_t v) { return Number(v, false); }
  bool number_unsigned(json::number_unsigned_t v) {
    // 9223372036854775808 does not fit and becomes kMax64. The flag is needed because that result
    // can lie inside the range, where Clamp alone would see no change.
    bool beyond = v > static_cast<std::uint64_t>(kMax64);
    return Number(beyond ? kMax64 : static_cast<std::int64_t>(v), beyond);
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    std::optional<std::int64_t> n = WholeNumber(v);
    if (!n) return Other("a fraction");
    // A result at either end of the 64-bit range is reported as cut, as the true value may lie
    // beyond it.
    return Number(*n, *n == kMax64 || *n == kMin64);
  }
  bool string(json::string_t& s) {
    if (Expecting()) {
      if (auto* text = std::get_if<TextField>(&field_->member)) {
        // The length is measured by Utf8Length, not in bytes; a nameLength of 0 turns the cut off.
        if (limits_.nameLength > 0 && Utf8Length(s) > limits_.nameLength) {
          s.resize(Utf8Offset(s, limits_.nameLength));
          clamped_ = true;
        }
        out_.*(text->member) = std::move(s);
        field_ = nullptr;
        return true;
      }
    }
    return Other("a string");
  }
  bool start_object(std::size_t) {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    // Under an unknown key an object is only counted in depth_, so its contents are passed over.
    if (Expecting() || InArray()) return Wrong("an object");
    ++depth_;
    return true;
  }
  bool key(json::string_t& k) {
    // Only top-level keys are matched. A key of the same name inside a nested object is ignored,
    // and an unknown key leaves field_ null, which makes its value ignored too.
    if (depth_ == 1) {
      field_ = nullptr;
      for (const Field& f : kFields) {
        if (k == f.key) field_ = &f;
      }
    }
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return Damaged("not a JSON object");
    if (InArray()) return Wrong("a nested array");
    if (Expecting()) {
      auto* array = std::get_if<ArrayField>(&field_->member);
      if (!array) return Wrong("an array");
      array_ = array;
      (out_.*(array->member)).clear();
      // One more than the highest index: with 10 levels the list may hold 11 entries, 0 to 10. The
      // old entries are cleared above, so a repeated key replaces the list and does not extend it.
      cap_ = static_cast<std::size_t>(RangeOf(array->count, limits_).hi) + 1;
    }
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    // field_ stays set while the array is read, because Wrong takes the key from it; both pointers
    // are released at the closing bracket.
    if (array_ && depth_ == 1) {
      array_ = nullptr;
      field_ = nullptr;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // A reason already recorded by a handler is kept.
    if (problem_.empty()) problem_ = e.what();
    return false;
  }

 private:
  // At the value of a known top-level key.
  bool Expecting() const { return depth_ == 1 && field_ && !array_; }
  // At an entry of a known array.
  bool InArray() const { return array_ && depth_ == 2; }

  bool Damaged(const std::string& why) {
    problem_ = why;
    return false;
  }
  // Call this only while Expecting() or InArray() holds: field_ is dereferenced.
  bool Wrong(const char* what) { return Damaged(std::string("\"") + field_->key + "\" holds " + what); }
  // A value that fits no known field: wrong where a field expects a value,
  // ignored inside unknown keys.
  bool Other(const char* what) {
    if (depth_ == 0) return Damaged("not a JSON object");
    return Expecting() || InArray() ? Wrong(what) : true;
  }

  // For a star entry with range 0..3, 5 becomes 3 and -1 becomes 0. clamped_ is only ever raised,
  // so one cut marks the whole read.
  std::int64_t Clamp(std::int64_t v, Range r, bool beyond) {
    std::int64_t c = std::clamp(v, r.lo, r.hi);
    clamped_ = clamped_ || beyond || c != v;
    return c;
  }

  bool Number(std::int64_t v, bool beyond) {
    if (InArray()) {
      auto& values = out_.*(array_->member);
      // Surplus entries are dropped but the read goes on, so an overlong list costs no memory and
      // is no error.
      if (values.size() >= cap_) {
        clamped_ = true;
      } else {
        values.push_back(static_cast<std::int32_t>(Clamp(v, {0, array_->maxEntry}, beyond)));
      }
      return true;
    }
    if (!Expecting()) return Other("a number");
    if (auto* f = std::get_if<Int32Field>(&field_->member)) {
      Range r = RangeOf(f->bound, limits_);
      // Bound::Any spans 64 bits, so the range is narrowed to what the member can hold before the
      // cast: 3000000000 is stored as 2147483647.
      r.lo = std::max<std::int64_t>(r.lo, std::numeric_limits<std::int32_t>::min());
      r.hi = std::min<std::int64_t>(r.hi, std::numeric_limits<std::int32_t>::max());
      out_.*(f->member) = static_cast<std::int32_t>(Clamp(v, r, beyond));
    } else if (auto* g = std::get_if<Int64Field>(&field_->member)) {
      out_.*(g->member) = Clamp(v, RangeOf(g->bound, limits_), beyond);
    } else {
      return Wrong("a number");
    }
    // The value has been taken; the next one needs a new key.
    field_ = nullptr;
    return true;
  }

  SaveData& out_;
  const SaveLimits& limits_;
  int depth_ = 0;
  const Field* field_ = nullptr;
  const ArrayField* array_ = nullptr;
  std::size_t cap_ = 0;
  bool clamped_ = false;
  std::string problem_;
};

}  // namespace

SaveLimits SaveLimits::Game() {
  return {GameConfig::kMaxLevel, GameConfig::kMaxChallenge, SaveData::kNameLimit};
}

std::string SaveData::ToJson() const {
  nlohmann::ordered_json doc;
  for (const Field& f : kFields) {
    std::visit([&](const auto& field) { doc[f.key] = this->*(field.member); }, f.member);
  }
  // Invalid UTF-8 in a name is written as the replacement character; the default handler would
  // throw instead.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Test record, not problem, for success: problem is also filled when the record was accepted with
// cuts. The reader fills a local record, so one that was half read when the parse stopped is never
// handed out.
ParsedSave ParseSave(const std::string& text, const SaveLimits& limits) {
  ParsedSave out;
  SaveData d;
  d.playerLevel = 1;  // level 0 is no level: a record without one starts at the first
  RecordReader reader(d, limits);
  if (json::sax_parse(text, &reader)) {
    out.record = std::move(d);
    out.clamped = reader.clamped();
    if (out.clamped) out.problem = "values outside their ranges were cut";
  } else {
    out.problem = reader.problem().empty() ? "not a valid record" : reader.problem();
  }
  return out;
}

// Drops the clamped flag and the reason; callers that need them use ParseSave.
std::optional<SaveData> SaveData::FromJson(const std::string& text) { return ParseSave(text).record; }

// An index outside the list reads as 0, so a short list behaves as if padded with zeros.
std::int32_t ValueAt(const std::vector<std::int32_t>& values, int index) {
  if (index < 0 || static_cast<size_t>(index) >= values.size()) return 0;
  return values[static_cast<size_t>(index)];
}

// Writing index 5 of a 3-entry list grows it to 6, with zeros at 3 and 4. A negative index is
// ignored.
void SetValueAt(std::vector<std::int32_t>& values, int index, std::int32_t value) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= values.size()) values.resize(static_cast<size_t>(index) + 1, 0);
  values[static_cast<size_t>(index)] = value;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  // A sum can only overflow when both operands have the same sign, so the sign of b tells which
  // end was passed: kMax64 + 1 gives kMax64, kMin64 + -1 gives kMin64.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax64 : kMin64;
  return sum;
}

}  // namespace tv
