// The few things only the browser build does, called from #ifdef __EMSCRIPTEN__
// blocks at the engine's edges (defined in Web.cpp, built for the browser only).
#pragma once

namespace tv::web {

// Copies the data folder to IndexedDB. Syncs never overlap: one asked for
// while another runs starts when it ends. The page counts a save as done only
// once its sync has finished (Module.tolvaneSaves, the "saved" console line).
void PersistData();

// A new tab (or window) at the address, with no way back to this page.
void OpenUrl(const char* url);

}  // namespace tv::web
