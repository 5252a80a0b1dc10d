/*
 * Checks a web address, records it and, when launching is on, starts a browser process with it.
 * Open runs these steps in order and stops at the first refusal. Spawn keeps the process id of
 * each child it starts, and ReapChildren, run at the end of each frame and on destruction,
 * collects those that have exited.
 */
#include "platform/services/system_browser.h"

#include "platform/log/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// Characters a URL may carry. Left out on purpose, beyond what URLs forbid anyway (blanks, quotes, `<>\^{}|`
// and backticks): `$` and `;`, which mean something to shells; an address we open needs neither.
bool IsAllowedUrlChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    // strchr also finds the terminating null of its list, so without the first test a null
    // character would count as allowed.
    return c != '\0' && std::strchr("-._~:/?#[]@!&()*+,=%", c) != nullptr;
}

bool IsHostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
           c == ']';
}

}  // namespace

SystemBrowser::~SystemBrowser() {
    // Does not wait, so a browser that is still open cannot hold up shutdown.
    ReapChildren(false);
}

bool SystemBrowser::IsOpenableAddress(std::string_view address, std::string& why) {
    size_t schemeEnd = 0;
    if (StartsWithNoCase(address, "https://")) {
        schemeEnd = 8;
    } else if (StartsWithNoCase(address, "http://")) {
        schemeEnd = 7;
    } else {
        why = "only http and https addresses are opened";
        return false;
    }
    if (address.size() > 2048) {
        why = "the address is longer than 2048 characters";
        return false;
    }
    for (char c : address) {
        if (!IsAllowedUrlChar(c)) {
            why =
                "the address holds a character that is not allowed (a blank, a control character, a quote or "
                "one "
                "of ` $ ; < > \\ ^ { } |)";
            return false;
        }
    }
    const std::string_view rest = address.substr(schemeEnd);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty()) {
        why = "the address names no host";
        return false;
    }
    // A user name before the host ("https://bank.example@elsewhere") is how addresses pretend to be others.
    if (!std::all_of(host.begin(), host.end(), IsHostChar)) {
        why = "the host part holds characters other than letters, digits, '.', '-' and a port";
        return false;
    }
    return true;
}

bool SystemBrowser::Open(const std::string& address) {
    std::string why;
    if (!IsOpenableAddress(address, why)) {
        Log::Warning("browser: an address was refused: {}", why);
        return false;
    }
    // Recorded before the launch, so the address stays in the list even when the browser fails to
    // start.
    opened_.push_back(address);
    if (!launching_) {
        Log::Info("browser: would open {}", address);
        return true;
    }
    std::string error;
    if (!Spawn({program_, address}, error)) {
        Log::Error("browser: {} cannot be started: {}", program_, error);
        return false;
    }
    Log::Info("browser: opened {}", address);
    return true;
}

bool SystemBrowser::Spawn(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the strings in `argv`, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so the text comes from rc and not from
        // errno.
        error = std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SystemBrowser::ReapChildren(bool wait) {
    std::erase_if(children_, [&](int pid) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs, which keeps it listed. A process
        // id means it has been collected, and -1 that it cannot be waited for; both drop the
        // entry. Uncollected children would stay behind as zombies.
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

void SystemBrowser::RunPhase(FramePhase phase, double) {
    if (phase == FramePhase::EndOfFrame && !children_.empty()) ReapChildren(false);
}

}  // namespace platform
