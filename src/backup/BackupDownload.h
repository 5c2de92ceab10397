// A backup as a file the player takes away. In the browser the data folder
// lives in the page's own store, so a new backup is also handed to the
// browser as a download; elsewhere the file stays in the backups folder,
// which the page names.
#pragma once

#include <string>

namespace tv {

// Whether backups reach the player as downloads (the browser build).
bool BackupsDownload();
// Hands the file at `path` to the browser as a download named `name`; does
// nothing outside the browser.
void OfferDownload(const std::string& path, const std::string& name);

}  // namespace tv
