/*
 * Replaces whole files so that a reader finds the old text or the new, not a half-written one. The
 * text goes to a temporary file beside the target, is synced and closed, and is then renamed over
 * it; the old file can be kept as a backup just before. A failure up to the rename leaves the
 * target as it was. Temporaries carry the process id, which lets a later cleanup tell leftovers
 * from files that another running process is writing. A test hook can fail the steps with a chosen
 * errno.
 */
#include "platform/storage/Storage.h"
#include "platform/core/AppIdentity.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/Web.h"
#endif

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tv {
namespace fs = std::filesystem;

namespace {

std::string& DataPath() {
  static std::string path;
  return path;
}

std::string DefaultDataPath() {
  const std::string& folder = GetAppIdentity().folderName;
  // A variable that is set but empty counts as unset; otherwise the folder would land directly
  // under "/".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + folder;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + folder;
  return (fs::temp_directory_path() / folder).string();
}

constexpr const char* kTemporaryMark = ".tmp-";

// Reads errno, so it must run before another call can change it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

Storage::FaultHook& Hook() {
  static Storage::FaultHook hook;
  return hook;
}

// True when the test hook fails this step; errno is then its error.
bool Injected(Storage::WriteStep step, const std::string& path) {
  if (!Hook()) return false;
  int error = Hook()(step, path);
  if (error == 0) return false;
  errno = error;
  return true;
}


// Syncing a file does not cover its directory entry; without this a power loss could undo the
// rename. Errors are ignored because the new file is already in place.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#ifdef __EMSCRIPTEN__
  web::PersistData();  // in the browser the folder is in memory until IndexedDB has it
#endif
}

// Keeps the current file under backupPath without a moment where neither exists.
void KeepBackup(const std::string& path, const std::string& backupPath) {
  if (backupPath.empty() || !Storage::Exists(path)) return;
  std::string tmp = backupPath + ".tmp";
  ::unlink(tmp.c_str());
  // A hard link keeps the current file where it is and copies no data. Where links are not
  // supported, a real copy is made.
  if (::link(path.c_str(), tmp.c_str()) != 0) {
    std::error_code ec;
    fs::copy_file(path, tmp, fs::copy_options::overwrite_existing, ec);
    // The earlier backup then stays, and the write itself goes on.
    if (ec) return;
  }
  ::rename(tmp.c_str(), backupPath.c_str());
}

}  // namespace

const std::string& Storage::persistentDataPath() {
  std::string& path = DataPath();
  if (path.empty()) path = DefaultDataPath();
  std::error_code ec;
  // Runs on each call, so a folder deleted meanwhile comes back. An error is not reported here; it
  // shows when a file in it is opened.
  fs::create_directories(path, ec);
  return path;
}

// Callers add their own "/", so trailing ones go, but a lone "/" stays. An empty dir brings the
// default back at the next persistentDataPath.
void Storage::SetPersistentDataPath(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  DataPath() = std::move(dir);
}

bool Storage::Exists(const std::string& path) {
  struct stat st {};
  // Also true for a folder; a link whose target is gone counts as missing.
  return ::stat(path.c_str(), &st) == 0;
}

bool Storage::ReadAllText(const std::string& path, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Errno("cannot open " + path);
    return false;
  }
  std::ostringstream buffer;
  // An empty file sets failbit on buffer and not on in, so it still reads as an empty string.
  buffer << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  // Assigned only on success; a failed read leaves the caller's text alone.
  out = buffer.str();
  return true;
}

bool Storage::WriteAllText(const std::string& path, const std::string& text, std::string* error,
                           const std::string& backupPath) {
  fs::path target(path);
  // A bare file name has no parent, and "." stands in for it when the folder is created and
  // synced.
  std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string tmp = TemporaryPath(path);
  using Step = WriteStep;
  // The temporary shares the target's folder because rename replaces a file in one step only
  // within one file system. Mode 0600 limits access to the owner.
  int fd = Injected(Step::Create, path) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = Errno("cannot create " + tmp);
    return false;
  }
  // Synced before the rename, or a crash could leave the final name on data that never reached the
  // disk. The chain stops at the first failure, so errno belongs to that step.
  bool ok = !Injected(Step::Write, path) && Storage::WriteFully(fd, text) && !Injected(Step::Sync, path) &&
            ::fsync(fd) == 0;
  // Built before the close, which may change errno.
  std::string failure = ok ? std::string() : Errno("cannot write " + tmp);
  // The descriptor is closed even when the hook fails the close.
  if ((::close(fd) != 0 || Injected(Step::Close, path)) && ok) {
    ok = false;
    failure = Errno("cannot close " + tmp);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (error) *error = failure;
    return false;
  }
  // Waits until the new text is complete, so a failed write leaves the old backup alone too.
  KeepBackup(path, backupPath);
  if (Injected(Step::Rename, path) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = Errno("cannot replace " + path);
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::string Storage::MoveAside(const std::string& path, const std::string& suffix) {
  std::string target = path + suffix;
  // With "x.corrupt" taken it tries "x.corrupt.1" and so on up to 999; if that exists as well, the
  // rename replaces it.
  for (int i = 1; Exists(target) && i < 1000; ++i) target = path + suffix + "." + std::to_string(i);
  if (::rename(path.c_str(), target.c_str()) != 0) return {};
  return target;
}

// Process 4321 gives "prefs.json.tmp-4321"; n = 2 adds ".2", for several temporaries in one
// process. RemoveStaleTemporaries parses this form, so the two must change together.
std::string Storage::TemporaryPath(const std::string& path, unsigned n) {
  std::string temp = path + kTemporaryMark + std::to_string(::getpid());
  if (n > 0) temp += "." + std::to_string(n);
  return temp;
}

int Storage::RemoveStaleTemporaries(const std::string& path) {
  fs::path target(path);
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string file = target.filename().string();
  std::error_code ec;
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    // "<file>.tmp-<pid>" or "<file>.tmp-<pid>.<n>"; earlier builds wrote
    // bundles as "<file>.tmp.<pid>.<n>".
    if (name.size() <= file.size() + 5 || name.compare(0, file.size(), file) != 0) continue;
    const std::string mark = name.substr(file.size(), 5);
    if (mark != kTemporaryMark && mark != ".tmp.") continue;
    std::string digits = name.substr(file.size() + 5);
    // For "prefs.json.tmp-4321.2" digits is "4321.2"; the part after the dot must be a number, and
    // "4321" is left. Names of another shape are not deleted.
    if (size_t dot = digits.find('.'); dot != std::string::npos) {
      const std::string n = digits.substr(dot + 1);
      if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) continue;
      digits.resize(dot);
    }
    // At most nine digits, so stol cannot throw and the value fits a 32-bit pid.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user. A
    // file with our own id is taken for a leftover, so this must not run while this process is
    // writing path.
    pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Another copy of the game still writing keeps its file.
    if (pid != ::getpid() && pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
    if (::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

void Storage::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool Storage::WriteFully(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    // write may take only part of the text, so the loop continues from where it stopped; an
    // interrupted call is repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tv
