// The app's private data folder and whole-file text I/O. Writes are atomic:
// a temporary file in the same folder, flushed to disk, renamed over the old
// one, so a crash leaves either the old content or the new.
#pragma once

#include <functional>
#include <string>

namespace tv {

class Storage {
 public:
  // The private data folder; default: $XDG_DATA_HOME/tolvane or
  // ~/.local/share/tolvane. Created on first use.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string dir);

  static bool Exists(const std::string& path);
  // Reads the whole file; false (and `error` set) when it cannot be read.
  static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr);
  // Atomic replace. When `backupPath` is given, the file being replaced is
  // kept there first (as a hard link, or a copy where links are not possible).
  static bool WriteAllText(const std::string& path, const std::string& text,
                           std::string* error = nullptr, const std::string& backupPath = {});
  // Renames `path` to `path` + suffix (adding ".1", ".2"... if taken);
  // returns the new path, or empty on failure.
  static std::string MoveAside(const std::string& path, const std::string& suffix);
  // Where this process writes `path` before renaming it over `path`; `n`
  // tells apart writes of one path at once (0 when there is only one).
  static std::string TemporaryPath(const std::string& path, unsigned n = 0);
  // Removes the temporary files that writes of `path` by processes no longer
  // running left behind (a write cut off by a kill). Returns how many.
  static int RemoveStaleTemporaries(const std::string& path);
  // Writes all of `text` to an open file, through short writes and
  // interrupted calls; false (errno set) on a failed write.
  static bool WriteFully(int fd, const std::string& text);

  // The steps of an atomic write. A test hook may fail any of them with an
  // errno (ENOSPC for a disk that fills at that moment, EIO...) to prove
  // that the old file survives; it returns 0 to let the step run. The game
  // sets none, and a write then takes exactly the system calls it always did.
  enum class WriteStep { Create, Write, Sync, Close, Rename };
  using FaultHook = std::function<int(WriteStep step, const std::string& path)>;
  static void SetFaultHook(FaultHook hook);
};

}  // namespace tv
