// Every seed of the fuzz corpora and every input that once broke a reader
// goes through the same entry as the fuzzer, so a mended fault stays mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/Targets.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, SeedsAndRegressionsReadWithoutAFault) {
  const fs::path root = fs::path(TOLVANE_SOURCE_DIR) / "fuzz";
  for (const char* name : {"save", "prefs", "bundle", "levels", "config", "markup"}) {
    fuzz::Target target = fuzz::Find(name);
    ASSERT_NE(target, nullptr) << name;
    int seeds = 0;
    for (const char* kind : {"corpus", "regressions"}) {
      fs::path folder = root / kind / name;
      if (!fs::exists(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool accepted = target(bytes.data(), bytes.size());
        if (std::string(kind) == "corpus") {
          EXPECT_TRUE(accepted) << "a seed the reader refuses seeds nothing";
          ++seeds;
        }
      }
    }
    EXPECT_GT(seeds, 0) << name << " has no seed";
  }
}

}  // namespace
}  // namespace tv
