/*
 * Maps progress and settings onto keys of the preference store and keeps no state of its own. Most
 * setters replace a value, the unlock setters store a fixed 1, and cash alone is changed by a
 * delta. The character menu also writes the cash and current-player keys directly, so a value read
 * here should not be cached across calls.
 */
#include "menus/data_controller.h"

#include "core/pref_keys.h"
#include "menus/cash_arithmetic.h"
#include "platform/prefs/prefs.h"

namespace game {

using platform::Prefs;
namespace keys = pref_keys;

// With 100 stored, an argument of 20 leaves 120. An argument of 0 leaves the balance as it is,
// which the menu uses to refresh its coin counter.
void DataController::SetCash(int cashToAdd) {
    Prefs::SetInt(keys::kCash, AddCashSaturating(Prefs::GetInt(keys::kCash, 0), cashToAdd));
}
int DataController::GetCash() {
    return Prefs::GetInt(keys::kCash, 0);
}
int DataController::GetCurrentMode() {
    return Prefs::GetInt(keys::kCurrentMode, 0);
}
void DataController::SetCurrentMode(int modeIndex) {
    Prefs::SetInt(keys::kCurrentMode, modeIndex);
}
// Mode 0 gets no special treatment: it too reads as 0 until SetModeUnlock has stored its 1.
int DataController::GetIfModeUnlocked(int modeIndex) {
    return Prefs::GetInt(keys::CurrentModeUnlocked(modeIndex), 0);
}
void DataController::SetModeUnlock(int modeIndex) {
    Prefs::SetInt(keys::CurrentModeUnlocked(modeIndex), 1);
}
int DataController::GetModeClickedFirstTime() {
    return Prefs::GetInt(keys::kGetModeClickedFirstTime, 0);
}
void DataController::SetModeClickedFirstTime() {
    Prefs::SetInt(keys::kGetModeClickedFirstTime, 1);
}
int DataController::Get_CheckLevelUnlocked(int modeIndex, int currentLevel) {
    return Prefs::GetInt(keys::ModeLevel(modeIndex, currentLevel), 0);
}
void DataController::Set_LevelUnlock(int modeIndex, int currentLevel) {
    Prefs::SetInt(keys::ModeLevel(modeIndex, currentLevel), 1);
}
int DataController::GetCurrentLevel() {
    return Prefs::GetInt(keys::kCurrentLevel, 0);
}
void DataController::SetCurrentLevel(int levelIndex) {
    Prefs::SetInt(keys::kCurrentLevel, levelIndex);
}
int DataController::GetLastUnlockedLevel(int modeIndex) {
    return Prefs::GetInt(keys::ModeLastUnlockedLevel(modeIndex), 0);
}
// Stores the level as given, without comparing it with the saved one: after 7, a call with 3 makes
// it 3. The separate flag read by Get_CheckLevelUnlocked is not touched.
void DataController::SetLastUnlockedLevel(int modeIndex, int currentLevel) {
    Prefs::SetInt(keys::ModeLastUnlockedLevel(modeIndex), currentLevel);
}
float DataController::GetSoundVolume() {
    return Prefs::GetFloat(keys::kSoundVolume, 0.0f);
}
// The volume is stored as passed, with no clamping, so the range is up to the caller.
void DataController::SetSoundVolume(float soundVolume) {
    Prefs::SetFloat(keys::kSoundVolume, soundVolume);
}
float DataController::GetMusicVolume() {
    return Prefs::GetFloat(keys::kMusicVolume, 0.0f);
}
void DataController::SetMusicVolume(float musicVolume) {
    Prefs::SetFloat(keys::kMusicVolume, musicVolume);
}
int DataController::GetCurrentPlayer() {
    return Prefs::GetInt(keys::kCurrentPlayer, 0);
}
void DataController::SetCurrentPlayer(int PlayerIndex) {
    Prefs::SetInt(keys::kCurrentPlayer, PlayerIndex);
}
int DataController::Get_CheckPlayerUnlocked(int PlayerIndex) {
    return Prefs::GetInt(keys::PlayerUnlock(PlayerIndex), 0);
}
void DataController::Set_PlayerUnlock(int PlayerIndex) {
    Prefs::SetInt(keys::PlayerUnlock(PlayerIndex), 1);
}
int DataController::GetControlType() {
    return Prefs::GetInt(keys::kControls, 0);
}
void DataController::SetControlType(int val) {
    Prefs::SetInt(keys::kControls, val);
}
int DataController::GetGraphics() {
    return Prefs::GetInt(keys::kGraphics, 0);
}
void DataController::SetGraphics(int val) {
    Prefs::SetInt(keys::kGraphics, val);
}
int DataController::GetOpenModesPanel() {
    return Prefs::GetInt(keys::kOpenModesPanel, 0);
}
void DataController::SetOpenModesPanel(int value) {
    Prefs::SetInt(keys::kOpenModesPanel, value);
}

}  // namespace game
