// The browser side of Web.h: JavaScript called through EM_JS; the page's
// pre-run script (web/pre.js) mounts the data folder and defines the sync.
#include "platform/web/Web.h"

#include <emscripten/emscripten.h>

EM_JS(void, tolvane_persist, (), {
  if (Module.tolvanePersist) Module.tolvanePersist();
});

EM_JS(void, tolvane_open_url, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
});

namespace tv::web {

void PersistData() { tolvane_persist(); }

void OpenUrl(const char* url) { tolvane_open_url(url); }

}  // namespace tv::web
