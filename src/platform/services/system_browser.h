#pragma once

#include "platform/scene/engine_service.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

// Opens web addresses in the user's browser. Only plain http and https addresses are opened, and the browser
// is started as a program with the address as its one argument, never through a shell, so an address taken
// from content can never run a command. Anything else is refused with a log line saying why.
//
// A new engine only records what it would open (tests and headless runs must not start browsers); `gridlock
// play` turns launching on. engine.Service<SystemBrowser>().
class SystemBrowser : public EngineService {
  public:
    static constexpr const char* kDefaultProgram = "xdg-open";

    explicit SystemBrowser(Engine&) {}
    ~SystemBrowser() override;

    // True when `address` is an http or https address with a host and nothing a browser launcher or a
    // shell could take for something else; otherwise false with `why`.
    static bool IsOpenableAddress(std::string_view address, std::string& why);

    // False (and a log line) when the address is refused or the browser cannot be started.
    bool Open(const std::string& address);

    void SetLaunching(bool launch) { launching_ = launch; }
    // The program started with the address (looked up on PATH when it has no slash).
    void SetProgram(std::string program) { program_ = std::move(program); }
    // Every address that passed the check, in order, launched or only recorded.
    const std::vector<std::string>& opened() const { return opened_; }

    // Starts `argv[0]` with exactly these arguments and no shell; the child is reaped later. False with
    // `error` when it cannot be started.
    bool Spawn(const std::vector<std::string>& argv, std::string& error);

    void RunPhase(FramePhase phase, double dt) override;

  private:
    void ReapChildren(bool wait);

    bool launching_ = false;
    std::string program_ = kDefaultProgram;
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

}  // namespace platform
