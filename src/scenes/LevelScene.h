// The level and challenge scenes: one builder makes a whole level scene from
// one row of the level table, with its layout, templates and animations.
#pragma once

namespace tv {

class LevelTable;

struct LevelConfig;

// Registers "Level<n>" at build index n and "Challenge<n>" (by name only) for
// every row of the shipped level table.
void RegisterLevelScenes(const LevelTable& levels);

class GameManager;

// What a level scene brings beyond the play itself; practice and span
// scenes leave out the scoring panel and the advert, and bring their own end.
struct LevelSceneParts {
  bool resultPanel = true;
  bool advert = true;
};

// Builds the scene of `row` under the scene being built; its round controller.
GameManager* BuildLevelScene(const LevelConfig& row, const LevelSceneParts& parts = {});

}  // namespace tv
