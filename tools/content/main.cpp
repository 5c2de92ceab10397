// tolvane_content: draws, synthesises and packs all of Tolvane's content.
//   tolvane_content --out DIR [--seed N] [--contact-sheet FILE]
// Writes DIR/Android/<bundle> (the content server's layout) and
// DIR/resources/<path>.png (built-in resources). The same seed gives the same
// bytes: every job has its own generator seeded from the seed and its name,
// and jobs are written in a fixed order whatever thread ran them.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Backgrounds.h"
#include "ContactSheet.h"
#include "Pack.h"
#include "Shapes.h"
#include "Thumbnails.h"
#include "UiSheets.h"

using namespace tv::content;
namespace fs = std::filesystem;

namespace {

struct Spec {
  std::string name;
  bool bundle;
  std::function<void(Job&)> build;
};

std::vector<Spec> AllJobs() {
  return {
      {"bg", true, BuildLevelBackgrounds},
      {"challenge", true, BuildChallengeBackgrounds},
      {"challenge_samnail", true, BuildChallengeThumbnails},
      {"stagge_samnail", true, BuildStageThumbnails},
      {"sumnail", true, BuildMenuPictures},
      {"shape0", true, [](Job& j) { BuildShapeBundle(j, 0); }},
      {"shape1", true, [](Job& j) { BuildShapeBundle(j, 1); }},
      {"shape2", true, [](Job& j) { BuildShapeBundle(j, 2); }},
      {"shape3", true, [](Job& j) { BuildShapeBundle(j, 3); }},
      {"ui", true, BuildUi},
      {"resources", false, [](Job& j) {
         BuildUiResources(j);
         BuildOverlayPictures(j);
       }},
  };
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

int Usage() {
  std::fprintf(stderr, "usage: tolvane_content --out DIR [--seed N] [--contact-sheet FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, contact;
  std::uint64_t seed = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--out") out = argv[++i];
    else if (a == "--seed") seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--contact-sheet") contact = argv[++i];
    else return Usage();
  }
  if (out.empty()) return Usage();

  auto specs = AllJobs();
  std::vector<std::unique_ptr<Job>> jobs;
  for (auto& s : specs) jobs.push_back(std::make_unique<Job>(s.name, s.bundle, seed));
  std::atomic<size_t> next{0};
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < specs.size();) specs[i].build(*jobs[i]);
    });
  for (auto& t : pool) t.join();

  int failures = 0;
  fs::path root(out);
  for (auto& job : jobs) {
    if (job->writer) {
      std::string err;
      fs::create_directories(root / "Android");
      if (!job->writer->WriteTo((root / "Android" / job->name).string(), &err)) {
        std::fprintf(stderr, "tolvane_content: bundle %s: %s\n", job->name.c_str(), err.c_str());
        ++failures;
      }
    }
    for (auto& [path, bytes] : job->files)
      if (!WriteFile(root / "resources" / path, bytes)) {
        std::fprintf(stderr, "tolvane_content: cannot write %s\n", path.c_str());
        ++failures;
      }
  }
  if (!contact.empty() && !WriteContactSheet(jobs, contact)) {
    std::fprintf(stderr, "tolvane_content: cannot write the contact sheet %s\n", contact.c_str());
    ++failures;
  }
  return failures ? 1 : 0;
}
