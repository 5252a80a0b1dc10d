#pragma once

namespace game {

// Static accessors of the saved progress. Every operation reads or writes the store when it is called; absent
// keys read as 0 (0.0 for the volumes).
class DataController {
  public:
    DataController() = delete;

    static void SetCash(int cashToAdd);  // adds: a negative argument lowers the balance
    static int GetCash();
    static int GetCurrentMode();
    static void SetCurrentMode(int modeIndex);
    static int GetIfModeUnlocked(int modeIndex);
    static void SetModeUnlock(int modeIndex);
    static int GetModeClickedFirstTime();
    static void SetModeClickedFirstTime();
    static int Get_CheckLevelUnlocked(int modeIndex, int currentLevel);
    static void Set_LevelUnlock(int modeIndex, int currentLevel);
    static int GetCurrentLevel();
    static void SetCurrentLevel(int levelIndex);
    static int GetLastUnlockedLevel(int modeIndex);
    static void SetLastUnlockedLevel(int modeIndex, int currentLevel);
    static float GetSoundVolume();
    static void SetSoundVolume(float soundVolume);
    static float GetMusicVolume();
    static void SetMusicVolume(float musicVolume);
    static int GetCurrentPlayer();
    static void SetCurrentPlayer(int PlayerIndex);
    static int Get_CheckPlayerUnlocked(int PlayerIndex);
    static void Set_PlayerUnlock(int PlayerIndex);
    static int GetControlType();
    static void SetControlType(int val);
    static int GetGraphics();
    static void SetGraphics(int val);
    static int GetOpenModesPanel();
    static void SetOpenModesPanel(int value);
};

}  // namespace game
