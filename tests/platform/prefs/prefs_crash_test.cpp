// The file backend against a process killed with SIGKILL. The writer runs in a forked child that reports
// each committed frame through a pipe; the child does no gtest work and never returns into the test runner.
#include "platform/log/log.h"
#include "platform/log/log_capture.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

namespace platform {
namespace {

// A child process running `body` with the write end of a pipe; killed (if still alive) when this goes.
class ForkedWriter {
  public:
    explicit ForkedWriter(const std::function<void(int fd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~ForkedWriter() {
        KillAndWait();
        if (readFd_ >= 0) close(readFd_);
    }
    bool started() const { return pid_ > 0 && readFd_ >= 0; }

    // The next number the child reported, or -1 once it is gone.
    int32_t Next() {
        int32_t value;
        size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = read(readFd_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n <= 0) return -1;
            got += static_cast<size_t>(n);
        }
        return value;
    }
    // SIGKILL, then reap. Returns the signal that ended the child.
    int KillAndWait() {
        if (pid_ <= 0) return 0;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

  private:
    pid_t pid_ = -1;
    int readFd_ = -1;
};

void Report(int fd, int32_t value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(1);
}

class PrefsCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        LogCapture::Get().Clear();
    }
    testing_support::TempDir dir_;
    std::string path_ = dir_.File("prefs.db");
};

TEST_F(PrefsCrashTest, WritesOfAnUnfinishedFrameAreLostWhenTheProcessDies) {
    {
        ForkedWriter child([&](int fd) {
            auto store = SqlitePrefsStore::Open(path_);
            store->SetInt("committed", 1);
            store->SetInt("changed", 1);
            store->EndFrame();
            store->SetInt("uncommitted", 2);
            store->SetInt("changed", 2);
            store->DeleteKey("committed");
            Report(fd, 1);
            pause();
        });
        ASSERT_TRUE(child.started());
        ASSERT_EQ(child.Next(), 1);
        EXPECT_EQ(child.KillAndWait(), SIGKILL);
    }
    auto store = SqlitePrefsStore::Open(path_);
    EXPECT_EQ(store->GetInt("committed"), 1);
    EXPECT_EQ(store->GetInt("changed"), 1);
    EXPECT_FALSE(store->HasKey("uncommitted"));
    EXPECT_TRUE(LogCapture::Get().Lines().empty());
}

// Frame k sets "frame" = k, "triple" = 3k, "half" = k/2, "slot<k%10>" = k, and "odd" = k on odd frames
// while deleting it on even ones, so any mix of two frames shows up as disagreement.
void WriteFramesUntilKilled(const std::string& path, int fd) {
    auto store = SqlitePrefsStore::Open(path);
    // Carries on from whatever the previous (killed) writer left behind.
    for (int32_t frame = store->GetInt("frame").value_or(0) + 1;; ++frame) {
        store->SetInt("frame", frame);
        store->SetInt("triple", frame * 3);
        store->SetFloat("half", static_cast<float>(frame) * 0.5f);
        store->SetInt("slot" + std::to_string(frame % 10), frame);
        if (frame % 2 != 0) {
            store->SetInt("odd", frame);
        } else {
            store->DeleteKey("odd");
        }
        store->EndFrame();
        Report(fd, frame);
    }
}

// Rounds of kill -9: five in the default run; tests/stress/prefs_kill_stress runs hundreds through
// GRIDLOCK_PREFS_KILL_ROUNDS (and GRIDLOCK_PREFS_KILL_SEED for other moments) and reads the survivals line.
int KillRounds() {
    const char* rounds = std::getenv("GRIDLOCK_PREFS_KILL_ROUNDS");
    const int n = rounds ? std::atoi(rounds) : 0;
    return n > 0 ? n : 5;
}

TEST_F(PrefsCrashTest, FileSurvivesKillNineInTheMiddleOfAStreamOfWrites) {
    const char* seed = std::getenv("GRIDLOCK_PREFS_KILL_SEED");
    std::mt19937 rng(seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20240611u);
    const int rounds = KillRounds();
    int survived = 0;
    int32_t previous = 0;  // the frame the file held after the previous round
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int32_t lastReported = 0;
        {
            ForkedWriter child([&](int fd) { WriteFramesUntilKilled(path_, fd); });
            ASSERT_TRUE(child.started());
            // Wait for at least 50 new frames, then kill at an arbitrary later moment (possibly mid-commit).
            const int32_t waitFor = previous + 50 + static_cast<int32_t>(rng() % 200);
            int32_t seen = 0;
            while (seen >= 0 && seen < waitFor) seen = child.Next();
            ASSERT_GE(seen, waitFor) << "the writer died before being killed";
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
            EXPECT_EQ(child.KillAndWait(), SIGKILL);
            lastReported = seen;
            for (int32_t more = child.Next(); more >= 0; more = child.Next()) lastReported = more;
        }

        auto store = SqlitePrefsStore::Open(path_);
        const int partsBefore =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_TRUE(prefs_test::EntriesStartingWith(dir_.path(), "prefs.db.damaged").empty());
        EXPECT_TRUE(LogCapture::Get().Lines().empty()) << LogCapture::Get().Lines().front().text;

        const int32_t frame = store->GetInt("frame").value_or(-1);
        EXPECT_GE(frame, lastReported);
        EXPECT_GT(lastReported, previous);
        EXPECT_EQ(store->GetInt("triple"), frame * 3);
        EXPECT_EQ(store->GetFloat("half"), static_cast<float>(frame) * 0.5f);
        EXPECT_EQ(store->HasKey("odd"), frame % 2 != 0);
        if (frame % 2 != 0) {
            EXPECT_EQ(store->GetInt("odd"), frame);
        }
        for (int32_t slot = 0; slot < 10; ++slot) {
            // The last frame at or before `frame` that wrote this slot.
            const int32_t expected = frame - ((frame - slot) % 10 + 10) % 10;
            EXPECT_EQ(store->GetInt("slot" + std::to_string(slot)), expected) << "slot " << slot;
        }
        store.reset();
        previous = frame;
        LogCapture::Get().Clear();
        survived += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() ==
                    partsBefore;
    }
    std::printf("prefs kill -9: the file survived %d of %d rounds\n", survived, rounds);
}

}  // namespace
}  // namespace platform
