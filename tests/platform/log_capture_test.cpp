/*
 * Checks that logged lines reach a capture shared by the whole process, which is why each test
 * clears it first. TakeNew hands out a line once, while Lines shows what is still kept.
 */
#include "platform/log/log_capture.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LogCapture, KeepsLinesVerbatimAndHandsOutOnlyNewOnes) {
    Log::SetConsoleEnabled(false);
    LogCapture::Get().Clear();
    Log::Warning("Pool with name {} does not exist.", "Spark");
    auto first = LogCapture::Get().TakeNew();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "Pool with name Spark does not exist.");
    EXPECT_EQ(first[0].level, LogLevel::Warning);
    EXPECT_TRUE(LogCapture::Get().TakeNew().empty());
    Log::Info("no money ");
    auto second = LogCapture::Get().TakeNew();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "no money ");
}

TEST(LogCapture, StaysBoundedAndKeepsTheNewest) {
    Log::SetConsoleEnabled(false);
    LogCapture::Get().Clear();
    // The index starts at 0, so the last line logged is number kMaxLines + 9, the one that must
    // survive at the back.
    for (size_t i = 0; i < LogCapture::kMaxLines + 10; ++i) Log::Info("line {}", i);
    EXPECT_LE(LogCapture::Get().Lines().size(), LogCapture::kMaxLines);
    EXPECT_EQ(LogCapture::Get().Lines().back().text, "line " + std::to_string(LogCapture::kMaxLines + 9));
}

}  // namespace
}  // namespace platform
