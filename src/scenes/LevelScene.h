// The level and challenge scenes: one builder makes a whole level scene from
// one row of the level table, with its layout, templates and animations.
#pragma once

namespace tv {

class LevelTable;

struct LevelConfig;

// Registers "Level<n>" at build index n and "Challenge<n>" (by name only) for
// every row of the shipped level table.
void RegisterLevelScenes(const LevelTable& levels);

// Builds the scene of `row` under the scene being built.
void BuildLevelScene(const LevelConfig& row);

}  // namespace tv
