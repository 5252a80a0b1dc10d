/*
 * Tries which addresses the browser service accepts and how it hands them to an outside program. A
 * table covers accepted and refused addresses; the launch tests then replace the real browser with
 * a script that records its arguments, or with a path where no program exists. SetLaunching and
 * SetProgram come before Open in those tests.
 */
#include "platform/services/system_browser.h"
#include "platform/log/log_capture.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using platform::Engine;
using platform::SystemBrowser;

namespace {

struct AddressCase {
    const char* address;
    bool opens;
};

class BrowserAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BrowserAddresses, OnlyPlainWebAddressesAreOpened) {
    Engine engine;
    auto& browser = engine.Service<SystemBrowser>();
    const AddressCase c = GetParam();
    EXPECT_EQ(browser.Open(c.address), c.opens) << c.address;
    // An accepted address is listed in opened() exactly once, and a refused one leaves the list
    // empty.
    EXPECT_EQ(browser.opened().size(), c.opens ? 1u : 0u);
}

// Upper case in the scheme, a port, a query and plain parentheses pass, so "$(id)" is refused for
// its dollar sign. The other refused rows hold shell characters, quotes or white space, a scheme
// other than http or https, a leading dash that a program could read as an option, no host, or a
// user part before "@".
INSTANTIATE_TEST_SUITE_P(
    Table, BrowserAddresses,
    ::testing::Values(
        AddressCase{"https://www.gridlock-game.example/privacy", true},
        AddressCase{"HTTP://Example.com:8080/a/b?x=1&y=(2)#top", true},
        AddressCase{"https://example.com/privacy;touch /tmp/x", false},
        AddressCase{"https://example.com/`id`", false}, AddressCase{"https://example.com/$(id)", false},
        AddressCase{"https://example.com/\"quoted\"", false}, AddressCase{"https://example.com/it's", false},
        AddressCase{"https://example.com/a b", false}, AddressCase{"https://example.com/a\nrm -rf ~", false},
        AddressCase{"https://example.com/a\tb", false}, AddressCase{"https://example.com/a|b", false},
        AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"-https://example.com", false}, AddressCase{"--help", false},
        AddressCase{"https://", false}, AddressCase{"https:///path", false},
        AddressCase{"https://bank.example@evil.example/", false}, AddressCase{"ftp://example.com/", false},
        AddressCase{"", false}));

TEST(SystemBrowser, RefusalsAreLoggedWithoutOpeningAnything) {
    Engine engine;
    platform::LogCapture::Get().Clear();
    EXPECT_FALSE(engine.Service<SystemBrowser>().Open("javascript:alert(1)"));
    EXPECT_TRUE(platform::LogCapture::Get().Contains("browser: an address was refused"));
}

// The browser program gets the address as its one argument, byte for byte, and no shell ever sees it: a
// helper program records its arguments, and what a shell would have run does not happen.
TEST(SystemBrowser, StartsTheProgramWithTheAddressAsItsOnlyArgument) {
    testing_support::TempDir dir;
    const std::string record = dir.File("args.txt");
    const std::string marker = dir.File("shell-ran");
    const std::string program = dir.File("fake-browser");
    {
        // The inner block closes the stream, so the script is completely written and no longer
        // open for writing when it is started.
        std::ofstream script(program);
        // Writes the argument count first and then one argument per line, so an address that had
        // been split would show a count above 1.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record << "'\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    Engine engine;
    auto& browser = engine.Service<SystemBrowser>();
    browser.SetLaunching(true);
    browser.SetProgram(program);
    const std::string address = "https://example.com/privacy?lang=en&v=(2)";
    ASSERT_TRUE(browser.Open(address));
    // Spawn is also safe for arguments that a shell would read as commands.
    std::string error;
    // Holds a command separator and backticks; a shell reading either would create the marker
    // file.
    const std::string hostile = "x; touch " + marker + " `touch " + marker + "`";
    const std::string record2 = dir.File("args2.txt");

    // Polls for up to 2 s, because the program runs on its own after Open returns. The last 20 ms
    // give it time to finish writing, as the file exists before its content does. On a timeout it
    // just returns, and the comparison that follows fails.
    auto waitFor = [](const std::string& file) {
        for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    waitFor(record);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + address + "\n");

    // Moves the first record away; otherwise the second wait would end at once on the old file.
    std::filesystem::rename(record, record2);
    // Spawn takes the program and its arguments as a list and does not apply Open's address rules,
    // so this text reaches the script.
    ASSERT_TRUE(browser.Spawn({program, hostile}, error)) << error;
    waitFor(record);
    std::ifstream in2(record);
    std::stringstream got2;
    got2 << in2.rdbuf();
    EXPECT_EQ(got2.str(), "1\n" + hostile + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SystemBrowser, AMissingProgramIsAnErrorNotACrash) {
    Engine engine;
    auto& browser = engine.Service<SystemBrowser>();
    browser.SetLaunching(true);
    browser.SetProgram("/nonexistent/browser-program");
    platform::LogCapture::Get().Clear();
    // The address itself is acceptable, so the false result comes from the failed start.
    EXPECT_FALSE(browser.Open("https://example.com/"));
    EXPECT_TRUE(platform::LogCapture::Get().Contains("cannot be started"));
}

}  // namespace
