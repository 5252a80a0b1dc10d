/*
 * Checks how navigation settings are read from JSON and how mistakes are reported. A bad value
 * costs only its own field, which keeps its default, while a file that can't be opened or parsed
 * gives no settings at all. In both cases the messages go into the caller's error list.
 */
#include "platform/nav/navigation_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

using testing_support::TempDir;

bool HasErrorContaining(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors) {
        if (e.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(NavigationSettings, TheShippedFileHoldsTheDefaults) {
    std::vector<std::string> errors;
    const auto settings =
        NavigationSettings::LoadFile(std::string(GRIDLOCK_CONTENT_DIR) + "/navigation.json", errors);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(errors.empty());
    // The shipped file and the defaults in the struct have to change together, or this fails.
    EXPECT_EQ(*settings, NavigationSettings{});
}

TEST(NavigationSettings, BadValuesAreReportedByKeyAndKeepTheirDefaults) {
    TempDir dir;
    const std::string path = dir.File("navigation.json");
    std::ofstream(path)
        << R"({"agentRadius": -1, "agentHeight": "tall", "cellSize": 0.3, "agentMaxSlop": 30})";
    std::vector<std::string> errors;
    const auto settings = NavigationSettings::LoadFile(path, errors);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->agentRadius, NavigationSettings{}.agentRadius);
    EXPECT_EQ(settings->agentHeight, NavigationSettings{}.agentHeight);
    EXPECT_FLOAT_EQ(settings->cellSize, 0.3f);
    // One error each for the radius out of range, the height of the wrong type and the unknown
    // key. The valid cellSize between them is still applied.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(HasErrorContaining(errors, path + ": /agentRadius: expected a value in"));
    EXPECT_TRUE(HasErrorContaining(errors, path + ": /agentHeight: expected a number, found string"));
    EXPECT_TRUE(HasErrorContaining(errors, path + ": /agentMaxSlop: unknown navigation setting"));
}

TEST(NavigationSettings, MissingOrBrokenFilesGiveNothingAndSaySo) {
    TempDir dir;
    std::vector<std::string> errors;
    EXPECT_FALSE(NavigationSettings::LoadFile(dir.File("absent.json"), errors).has_value());
    std::ofstream(dir.File("broken.json")) << "{ \"agentRadius\": ";
    EXPECT_FALSE(NavigationSettings::LoadFile(dir.File("broken.json"), errors).has_value());
    // Both calls share one list and each adds a message, so LoadFile appends and does not clear
    // what was there.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(HasErrorContaining(errors, "absent.json: cannot open"));
    EXPECT_TRUE(HasErrorContaining(errors, "broken.json: not valid JSON"));
}

}  // namespace
}  // namespace platform
