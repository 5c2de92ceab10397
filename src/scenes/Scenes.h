// Registers every scene of the game with the scene manager.
#pragma once

namespace tv {

class LevelTable;

// Everything process-wide back to how the game's process starts: the engine's
// state (ResetProcessState), the game's names, and the game's own (the
// accessibility options applied, the drill in play and the practice page's
// last choice, the scene after the download). The game's start and every test
// fixture call it.
void ResetGameState();

// With the level table the caller has already read and checked; without,
// the shipped table is read here.
void RegisterScenes(const LevelTable& levels);
void RegisterScenes();

// The object tagged "Setting" with Setting and SaveManager, configured with
// the real game's sizes (GameConfig). Every scene that needs it may bring one;
// a second copy removes itself.
class GameObject;
GameObject* CreateSettingObject();

// The objects tagged "MainAudio" (music; `musicMode` 0 title, 1 level with a
// result track) and "SEAudio" (sound effects) that every scene with sound carries.
class AudioManager;
AudioManager* CreateSoundObjects(int musicMode);

}  // namespace tv
