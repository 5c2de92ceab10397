#include "backup/BackupDownload.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tv {

#ifdef __EMSCRIPTEN__

bool BackupsDownload() { return true; }

void OfferDownload(const std::string& path, const std::string& name) {
  // The bytes go from the page's file system into a blob: no server, no shell.
  EM_ASM(
      {
        var data = FS.readFile(UTF8ToString($0));
        var url = URL.createObjectURL(new Blob([data], {type : 'application/octet-stream'}));
        var link = document.createElement('a');
        link.href = url;
        link.download = UTF8ToString($1);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
      },
      path.c_str(), name.c_str());
}

#else

bool BackupsDownload() { return false; }

void OfferDownload(const std::string&, const std::string&) {}

#endif

}  // namespace tv
