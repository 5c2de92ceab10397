// CatchLog: filtering, formatting and the top-dropping scroll of the console.
#include "diagnostics/CatchLog.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

// Messages raised while one is being added are taken afterwards, up to this
// many, so a subsystem that logs from the layout pass cannot loop for ever.
constexpr size_t kMaxDeferred = 32;

std::string_view ColorFor(LogType type) {
  switch (type) {
    case LogType::Assert:
    case LogType::Warning: return "yellow";
    case LogType::Error:
    case LogType::Exception: return "red";
    case LogType::Log: break;
  }
  return {};
}

}  // namespace

void CatchLog::Awake() {
  text = gameObject()->GetComponent<Text>();
  if (!text) {
    SetEnabled(false);
    Log::Error("No text component found.");
    return;
  }
  if (autoScroll) text->SetVerticalOverflow(VerticalWrapMode::Truncate);
  if (coloredByLogType) text->SetSupportRichText(true);
  text->SetText("");
}

void CatchLog::OnEnable() {
  if (!text) return;
  builder.clear();
  subscription_ = Log::Subscribe(
      [this](const std::string& message, const std::string& stackTrace, LogType type) {
        HandleLog(message, stackTrace, type);
      });
}

void CatchLog::OnDisable() {
  if (subscription_ != 0) Log::Unsubscribe(subscription_);
  subscription_ = 0;
  builder = std::string();
  deferred_.clear();
}

void CatchLog::HandleLog(const std::string& logText, const std::string&, LogType logType) {
  // The layout pass may itself log (a font that fails to open); the text must
  // not change under it, so such a message waits for the current one.
  if (appending_) {
    if (deferred_.size() < kMaxDeferred) deferred_.emplace_back(logText, logType);
    return;
  }
  appending_ = true;
  Append(logText, logType);
  for (size_t i = 0; i < deferred_.size(); ++i) {
    auto [message, type] = deferred_[i];  // a copy: Append may add to the list
    Append(message, type);
  }
  deferred_.clear();
  appending_ = false;
}

void CatchLog::Append(const std::string& logText, LogType logType) {
  if (!text) return;
  for (const std::string& entry : ignore) {
    if (!entry.empty() && logText.find(entry) != std::string::npos) return;
  }
  builder.clear();
  if (useTimeStamp) {
    LocalDateTime now = Device::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d:%03d] ", now.hour, now.minute, now.second,
                  now.millisecond);
    builder += stamp;
  }
  std::string_view color = coloredByLogType ? ColorFor(logType) : std::string_view{};
  if (color.empty()) {
    builder += logText;
  } else {
    // Line by line, so that dropping the first lines of a long message keeps
    // the markup of the rest whole.
    size_t from = 0;
    for (size_t lf; (lf = logText.find('\n', from)) != std::string::npos; from = lf + 1) {
      builder += GetColoredString(std::string_view(logText).substr(from, lf - from), color);
      builder += '\n';
    }
    builder += GetColoredString(std::string_view(logText).substr(from), color);
  }
  builder += '\n';
  text->SetText(text->text() + builder);
  if (autoScroll && text->verticalOverflow() == VerticalWrapMode::Truncate) AdjustText(*text);
}

std::string CatchLog::GetColoredString(std::string_view src, std::string_view color) {
  std::string out = "<color=";
  out += color;
  out += '>';
  out += src;
  out += "</color>";
  return out;
}

void CatchLog::AdjustText(Text& t) {
  const TextLayoutResult& layout = t.Layout();
  const int visible = layout.visibleCharacterCount;
  if (visible == 0 || visible >= layout.characterCount) return;
  const int excess = layout.characterCount - visible;
  // Whole lines of the text go from the top, each with its line feed, until
  // at least `excess` shown characters are gone: the cut is at the first
  // line start (after a line feed, not a wrap) that far in. Markup is not
  // counted, and the cut keeps the next line's tags. No such line: all goes.
  size_t cut = t.text().size();
  for (const TextLineInfo& line : layout.lines) {
    if (line.startCharIdx == 0 || layout.displayText[static_cast<size_t>(line.startCharIdx - 1)] != U'\n') {
      continue;
    }
    if (line.startCharIdx >= excess) {
      cut = static_cast<size_t>(line.startSourceIdx);
      break;
    }
  }
  t.SetText(t.text().substr(cut));
}

}  // namespace tv
