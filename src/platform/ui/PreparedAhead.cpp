// PreparedAhead: the list of markers the renderer goes through.
#include "platform/ui/PreparedAhead.h"

#include <algorithm>

namespace tv {
namespace {
std::vector<PreparedAhead*>& Markers() {
  static std::vector<PreparedAhead*> all;
  return all;
}
unsigned g_version = 0;
}  // namespace

PreparedAhead::PreparedAhead() {
  Markers().push_back(this);
  ++g_version;
}

PreparedAhead::~PreparedAhead() {
  std::erase(Markers(), this);
  ++g_version;
}

const std::vector<PreparedAhead*>& PreparedAhead::All() { return Markers(); }
unsigned PreparedAhead::version() { return g_version; }

}  // namespace tv
