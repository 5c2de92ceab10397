// The on-screen log console: every debug-log message is appended to the text
// element of the component's own object, time-stamped and coloured by type,
// and the oldest whole lines are dropped once the text no longer fits its box.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace tv {

class Text;

class CatchLog : public Component {
 public:
  // Options a scene may set before the object goes live; autoScroll and
  // coloredByLogType also configure the text element in the creation hook.
  bool autoScroll = true;        // drop the oldest lines when the text overflows
  bool useTimeStamp = true;      // "[HH:MM:SS:mmm] " before every entry
  bool coloredByLogType = true;  // warnings and asserts yellow, errors and exceptions red
  // Messages containing any non-empty entry are not shown.
  std::vector<std::string> ignore{"[OVR"};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleLog(const std::string& logText, const std::string& stackTrace, LogType logType);
  void Append(const std::string& logText, LogType logType);
  static std::string GetColoredString(std::string_view src, std::string_view color);
  static void AdjustText(Text& t);

  Text* text = nullptr;
  std::string builder;
  int subscription_ = 0;
  bool appending_ = false;
  std::vector<std::pair<std::string, LogType>> deferred_;
};

}  // namespace tv
