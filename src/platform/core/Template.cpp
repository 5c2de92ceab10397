/*
 * Keeps templates in one process-wide map. Registering a name again replaces the earlier template,
 * and a pointer from a lookup lasts until the registry is cleared.
 */
#include "platform/core/Template.h"

#include <map>

namespace tv {
namespace {
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> registry;
  return registry;
}
}  // namespace

void Template::Register(Template tmpl) {
  // Copied before the move below, which takes the name out of tmpl.
  std::string key = tmpl.name();
  Registry()[key] = std::move(tmpl);
}

const Template* Template::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

void Template::ClearRegistry() { Registry().clear(); }

}  // namespace tv
