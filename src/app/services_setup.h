#pragma once

#include <string>

namespace platform {
class Engine;
class ScenarioRunner;
}  // namespace platform

namespace app {

// Connects the engine's services stand-ins to the run: the analytics and ad logs in the data dir (none when
// `dataDir` is empty), and whether the browser really starts. A played game opens addresses and keeps the
// system clock; a scripted run only records the addresses and runs a simulated clock, so scripts repeat.
void ConnectServices(platform::Engine& engine, const std::string& dataDir, bool played);

// The scenario runner's commands for the services:
//   {"analytics": true}  -> the analytics records since the last call
//   {"ads": true}        -> the ad SDK's reports since the last call
//   {"browser": true}    -> every address opened so far
//   {"usage": true}      -> the engine's usage-reporting switches
//   {"resume": 151}      -> the game goes to the background and comes back that many seconds later
void AddServicesCommands(platform::ScenarioRunner& runner, platform::Engine& engine);

}  // namespace app
