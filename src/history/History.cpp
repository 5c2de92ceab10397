/*
 * Keeps the play history as a text file with one JSON object a line. A finished play goes through
 * Append, which adds its line at the end; once the file is big enough, Append reads it back, lets
 * Roll fold the oldest plays into monthly summaries and replaces the file through Write. Read
 * gives an empty history whenever the file can't be used. Roll takes the front of `plays` as the
 * oldest, so the order of appending must be kept.
 */
#include "history/History.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace tv {
namespace {

// Far beyond a capped history (about 250 bytes a play): a bigger file is not ours.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

// Whether the file's last byte is a line end (true for an empty file).
bool EndsWithLine(int fd) {
  // A failed check also counts as a line end, so Append then adds no extra one.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return true;
  char last = '\n';
  return ::pread(fd, &last, 1, st.st_size - 1) != 1 || last == '\n';
}

// Holds only the latest message: a failure that repeats on every play is logged once, until a
// different one comes between.
void LogOnce(const std::string& message) {
  static std::string logged;
  if (message != logged) Log::Error(message);
  logged = message;
}

}  // namespace

std::string HistoryData::ToText() const {
  std::string text;
  for (const MonthSummary& m : months) text += m.ToJson() + "\n";
  for (const HistoryEntry& e : plays) text += e.ToJson() + "\n";
  return text;
}

HistoryData HistoryData::FromText(const std::string& text) {
  HistoryData data;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A line can't pass as both: a summary's kind is "month", which the entry parser refuses.
    if (auto e = HistoryEntry::FromJson(line)) {
      data.plays.push_back(std::move(*e));
    } else if (auto m = MonthSummary::FromJson(line)) {
      data.months.push_back(std::move(*m));
    } else {
      data.dropped += 1;
    }
  }
  return data;
}

std::string History::FilePath() { return Storage::persistentDataPath() + "/history.jsonl"; }

HistoryData History::Read() {
  const std::string path = FilePath();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Moving the file away lets the next Append start a new one at this path.
  if (st.st_size > kMaxFileBytes) {
    std::string aside = Storage::MoveAside(path, ".oversize");
    Log::Warning("History " + path + " is larger than any history; kept aside as " + aside);
    return {};
  }
  std::string text;
  std::string error;
  if (!Storage::ReadAllText(path, text, &error)) {
    Log::Warning("History not read: " + error);
    return {};
  }
  HistoryData data = HistoryData::FromText(text);
  if (data.dropped > 0) Log::Warning("History: " + std::to_string(data.dropped) + " damaged line(s) skipped");
  return data;
}

bool History::Write(const HistoryData& data) {
  std::string error;
  if (!Storage::WriteAllText(FilePath(), data.ToText(), &error)) {
    LogOnce("History not written: " + error);
    return false;
  }
  return true;
}

void History::Roll(HistoryData& data, int keep) {
  const size_t n = data.plays.size();
  // The negative test comes first because the cast would turn -1 into a huge count.
  if (keep < 0 || n <= static_cast<size_t>(keep)) return;
  // With 2001 plays and keep 1500, fold is 501: plays 0 to 500 are added up, then erased.
  const size_t fold = n - static_cast<size_t>(keep);
  for (size_t i = 0; i < fold; ++i) {
    const HistoryEntry& e = data.plays[i];
    auto it = std::find_if(data.months.begin(), data.months.end(),
                           [&](const MonthSummary& m) { return m.month == e.MonthKey() && m.mode == e.mode; });
    if (it == data.months.end()) {
      MonthSummary m;
      m.month = e.MonthKey();
      m.mode = e.mode;
      data.months.push_back(m);
      // push_back can move the vector's storage, so the iterator is taken afresh.
      it = data.months.end() - 1;
    }
    it->Add(e);
  }
  data.plays.erase(data.plays.begin(), data.plays.begin() + static_cast<std::ptrdiff_t>(fold));
  std::stable_sort(data.months.begin(), data.months.end(), [](const MonthSummary& a, const MonthSummary& b) {
    return a.month != b.month ? a.month < b.month : a.mode < b.mode;
  });
}

bool History::Append(const HistoryEntry& entry) {
  const std::string path = FilePath();
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogOnce("History not written: cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  std::string line = (EndsWithLine(fd) ? "" : "\n") + entry.ToJson() + "\n";
  bool ok = Storage::WriteFully(fd, line) && ::fsync(fd) == 0;
  // errno is read before fstat and close, which may change it.
  std::string failure = ok ? std::string() : std::string(std::strerror(errno));
  struct stat st {};
  const bool big = ::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(kMaxPlays) * 200;
  ::close(fd);
  if (!ok) {
    LogOnce("History not written: " + path + ": " + failure);
    return false;
  }
  // Counting lines only once the file could hold more plays than are kept.
  if (big) {
    HistoryData data = Read();
    if (data.plays.size() > static_cast<size_t>(kMaxPlays)) {
      Roll(data, kKeepPlays);
      // The new line is already synced here, so false means that the rewrite failed.
      return Write(data);
    }
  }
  return true;
}

}  // namespace tv
