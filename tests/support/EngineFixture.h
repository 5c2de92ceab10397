// A headless engine with a clean world for each test: the process state reset
// (as the game's start does), a fresh temporary data folder, a fixed date,
// language and seed, and the debug log captured for assertions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace tv::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps `frames` frames of 1/60 s.
  void Frames(int frames = 1) { engine->Run(frames, 60); }
  void SetDate(int year, int month, int day);
  // Loads `name` and steps one frame so the load happens.
  void LoadScene(const std::string& name);

  // A new run: the engine and its headless backend made anew (the data
  // folder, registries and log capture stay).
  void RestartEngine();

  bool Logged(const std::string& message) const;
  int CountLogged(const std::string& message) const;

  std::string dataDir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
  struct Entry {
    std::string message;
    LogType type;
  };
  std::vector<Entry> logLines;

 private:
  int logHandle_ = 0;
};

std::string MakeTempDir(const std::string& prefix);

}  // namespace tv::test
