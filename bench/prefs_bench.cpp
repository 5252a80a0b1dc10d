// The preferences file backend on its hot paths: reads every frame, and a frame end with a few writes.
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A store on a fresh file in its own temporary directory, removed afterwards.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridlock-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        store_ = platform::SqlitePrefsStore::Open(dir_ + "/prefs.db");
        // A realistic table: a couple of hundred keys around the one being read.
        for (int i = 0; i < 200; ++i) store_->SetInt("progress.district." + std::to_string(i), i);
        store_->SetInt("controls.invert_y", 1);
        store_->EndFrame();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    platform::SqlitePrefsStore& operator*() { return *store_; }
    platform::SqlitePrefsStore* get() { return store_.get(); }

  private:
    std::string dir_;
    std::unique_ptr<platform::SqlitePrefsStore> store_;
};

void BM_SqlitePrefs_GetIntHit(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    BenchStore store;
    const std::string key = "controls.invert_y";
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt(key));
}
BENCHMARK(BM_SqlitePrefs_GetIntHit);

void BM_SqlitePrefs_FacadeGetIntHit(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    BenchStore store;
    platform::Prefs::Use(store.get());
    const std::string key = "controls.invert_y";
    for (auto _ : state) benchmark::DoNotOptimize(platform::Prefs::GetInt(key, 0));
    platform::Prefs::Use(nullptr);
}
BENCHMARK(BM_SqlitePrefs_FacadeGetIntHit);

// One game frame that changes five settings and ends: five map updates plus one committed transaction.
void BM_SqlitePrefs_Frame5SetIntEndFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    BenchStore store;
    const std::vector<std::string> keys = {"stats.distance", "stats.shots", "stats.cash", "stats.time",
                                           "stats.wanted"};
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& key : keys) (*store).SetInt(key, frame);
        (*store).EndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqlitePrefs_Frame5SetIntEndFrame);

}  // namespace
