// The default data folder: the XDG folder, else the home folder, else the account's home from the password
// database; with none of them there is no default, rather than the current or a shared temporary folder.
#include "app/data_dir.h"

#include <gtest/gtest.h>

namespace app {
namespace {

struct DataDirCase {
    const char* name;
    DataDirSources sources;
    std::optional<std::string> chosen;
};

void PrintTo(const DataDirCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirChoice : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirChoice, FollowsTheFirstKnownFolder) {
    EXPECT_EQ(ChooseDataDir(GetParam().sources), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataDirChoice,
    ::testing::Values(
        DataDirCase{"XdgWins", {"/x", "/h", "/a"}, "/x/gridlock"},
        DataDirCase{"EmptyXdgIsUnset", {"", "/h", "/a"}, "/h/.local/share/gridlock"},
        DataDirCase{"HomeBeforeAccount", {std::nullopt, "/h", "/a"}, "/h/.local/share/gridlock"},
        DataDirCase{
            "NoEnvironmentUsesTheAccount", {std::nullopt, std::nullopt, "/a"}, "/a/.local/share/gridlock"},
        DataDirCase{"EmptyHomeUsesTheAccount", {std::nullopt, "", "/a"}, "/a/.local/share/gridlock"},
        DataDirCase{"NothingKnownChoosesNothing", {std::nullopt, std::nullopt, std::nullopt}, std::nullopt},
        DataDirCase{"EmptyEverywhereChoosesNothing", {"", "", ""}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The process's own account always has an entry here, so a game started without HOME still finds a folder.
TEST(DataDirSourcesTest, TheAccountHomeIsReadFromThePasswordDatabase) {
    const DataDirSources read = ReadDataDirSources();
    ASSERT_TRUE(read.accountHome.has_value());
    EXPECT_FALSE(read.accountHome->empty());
}

}  // namespace
}  // namespace app
