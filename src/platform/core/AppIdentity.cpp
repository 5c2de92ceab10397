/*
 * Keeps one process-wide identity, holding the struct's defaults until SetAppIdentity replaces it
 * whole.
 */
#include "platform/core/AppIdentity.h"

#include <utility>

namespace tv {
namespace {
AppIdentity& Current() {
  static AppIdentity identity;
  return identity;
}
}  // namespace

void SetAppIdentity(AppIdentity identity) { Current() = std::move(identity); }
const AppIdentity& GetAppIdentity() { return Current(); }

}  // namespace tv
