/*
 * Checks that a navigation mesh baked once is loaded from disk the next time, and that a damaged
 * cache file is reported and replaced by a new bake. The tests build the same NavTestScene in
 * successive engines that share one temporary directory, then compare lastBuild() and the paths
 * planned over kRoutes. The cache directory and the settings go in before the scene is built,
 * because the mesh is baked or loaded by the time Build returns. Between two engines a file is
 * altered either crudely or through CacheFileEditor, which renews the checksum so that only a
 * check of the tile contents can reject it.
 */
#include "platform/nav/nav_mesh_cache.h"
#include "platform/log/log_capture.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_world.h"
#include "platform/scene/engine.h"
#include "support/nav_test_scene.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace platform {
namespace {

using testing_support::NavTestScene;
using testing_support::TempDir;

// The order matters: the first test expects route 0 to be Complete and route 2, which leaves the
// floor for the island, to be Partial. Keeping a partial route in the set means the comparisons
// cover unreachable targets too.
const Vector3 kRoutes[][2] = {
    {{-5, 0, 0}, {5, 0, 0}}, {{-15, 0, -15}, {15, 0, 12}}, {{10, 0, 0}, {33, 0, 0}}};

std::vector<NavMeshPath> PlanRoutes() {
    std::vector<NavMeshPath> paths;
    for (const auto& route : kRoutes) {
        paths.emplace_back();
        // The return value is dropped because the outcome is also in the path's status, which
        // ExpectSamePaths compares.
        NavMesh::CalculatePath(route[0], route[1], paths.back());
    }
    return paths;
}

// A scene baked (or loaded) into a fresh engine with the cache in `dir`.
NavMeshWorld::BuildInfo BuildWithCache(const std::string& dir, std::vector<NavMeshPath>* paths = nullptr,
                                       const NavigationSettings* settings = nullptr) {
    Engine engine;
    auto& world = engine.Service<NavMeshWorld>();
    world.SetCacheDirectory(dir);
    if (settings) world.SetSettings(*settings);
    NavTestScene::Build(engine);
    // The routes are planned while this engine is alive; it is destroyed on return, and the static
    // NavMesh calls are not handed a world of their own.
    if (paths) *paths = PlanRoutes();
    return world.lastBuild();
}

// Corners are compared exactly, without a tolerance: a mesh read back from the cache must give the
// same path as a baked one, not just a similar one.
void ExpectSamePaths(const std::vector<NavMeshPath>& a, const std::vector<NavMeshPath>& b) {
    // Unequal sizes end this helper at once, so the loop can't index past the end of b. The
    // calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].status, b[i].status);
        EXPECT_EQ(a[i].corners, b[i].corners);
    }
}

TEST(NavMeshCache, SecondLoadOfTheSameSceneComesFromTheCacheWithTheSamePaths) {
    TempDir dir;
    std::vector<NavMeshPath> baked, cached;
    const auto first = BuildWithCache(dir.path().string(), &baked);
    EXPECT_EQ(first.source, NavMeshWorld::Source::Baked);
    EXPECT_TRUE(std::filesystem::exists(NavMeshCache(dir.path().string()).PathFor(first.key)));
    const auto second = BuildWithCache(dir.path().string(), &cached);
    EXPECT_EQ(second.source, NavMeshWorld::Source::Cache);
    // Two separate engines arrive at the same key, so it depends on what was built and not on the
    // engine that built it. Without that the second build could not find the first one's file.
    EXPECT_EQ(second.key, first.key);

    // A third mesh, baked with no cache involved, is the reference for both others. Comparing only
    // baked with cached would miss an error that setting a cache directory brings to both.
    std::vector<NavMeshPath> fresh;
    {
        Engine engine;
        NavTestScene::Build(engine);  // no cache directory: always baked
        EXPECT_EQ(engine.Service<NavMeshWorld>().lastBuild().source, NavMeshWorld::Source::Baked);
        fresh = PlanRoutes();
    }
    ExpectSamePaths(cached, fresh);
    ExpectSamePaths(baked, fresh);
    EXPECT_EQ(fresh[0].status, NavMeshPathStatus::Complete);
    EXPECT_EQ(fresh[2].status, NavMeshPathStatus::Partial);
}

TEST(NavMeshCache, OtherSettingsMakeAnotherKey) {
    TempDir dir;
    const auto defaults = BuildWithCache(dir.path().string());
    NavigationSettings wide;
    // The radius shapes the baked mesh, so it has to be part of the key. Otherwise this build
    // would be served the mesh made for the default radius.
    wide.agentRadius = 0.8f;
    const auto other = BuildWithCache(dir.path().string(), nullptr, &wide);
    EXPECT_NE(other.key, defaults.key);
}

TEST(NavMeshCache, DamagedFileIsReportedAndBakedAgain) {
    struct Damage {
        const char* name;
        void (*apply)(const std::string& path);
    };
    const Damage damages[] = {
        {"cut short",
         [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
        {"one byte changed",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites a byte in the middle and keeps the file's length, so a size check alone
             // would not notice the change.
             f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(p) / 2));
             f.put('\x5a');
         }},
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
        {"text",
         [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "not a mesh at all, just words"; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        std::vector<NavMeshPath> good;
        const auto first = BuildWithCache(dir.path().string(), &good);
        const std::string file = NavMeshCache(dir.path().string()).PathFor(first.key);
        damage.apply(file);

        // Cleared after the first build, so the count below covers only the load of the damaged
        // file.
        LogCapture::Get().Clear();
        Engine engine;
        auto& world = engine.Service<NavMeshWorld>();
        world.SetCacheDirectory(dir.path().string());
        NavTestScene::Build(engine);
        EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Baked);
        EXPECT_EQ(LogCapture::Get().Count("is damaged"), 1u);
        EXPECT_TRUE(LogCapture::Get().Contains(file));
        ExpectSamePaths(PlanRoutes(), good);
        // The bad file was replaced by a good one.
        world.Rebuild();
        // The scene and settings are unchanged, so the rebuild looks for the same key.
        // Source::Cache here shows that the bake after the damage also wrote its result back.
        EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Cache);
    }
}

// The cache file's own layout, to alter a tile and sign the file again as the game would.
class CacheFileEditor {
  public:
    explicit CacheFileEditor(const std::string& path) : path_(path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first tile's Detour bytes start after magic, version, key, mesh parameters, tile count and the
    // tile's x, y and size.
    static constexpr size_t kFirstTile = 8 + 4 + 8 + sizeof(dtNavMeshParams) + 4 + 12;

    dtMeshHeader Header() const {
        dtMeshHeader h;
        // Copied out instead of cast in place, as the char buffer promises no alignment for a
        // header. The result is a snapshot: changing it does not change the file, which is what
        // Put is for.
        std::memcpy(&h, bytes_.data() + kFirstTile, sizeof h);
        return h;
    }
    template <class T>
    void Put(size_t offsetInTile, T value) {
        // T decides how many bytes are overwritten, so callers name it explicitly to match the
        // Detour field: int for header counts, unsigned short for polygon corners and neighbours.
        std::memcpy(bytes_.data() + kFirstTile + offsetInTile, &value, sizeof value);
    }
    // Offsets of Detour's sections inside a tile (each 4-byte aligned, in this order).
    size_t Polys() const { return Align(sizeof(dtMeshHeader)) + Align(12 * Header().vertCount); }
    // Sums the sections that come before the tree, using the counts now in the header. An edit to
    // one of those counts would move this offset, so work out offsets before changing counts.
    size_t BvTree() const {
        const dtMeshHeader h = Header();
        return Polys() + Align(sizeof(dtPoly) * h.polyCount) + Align(sizeof(dtLink) * h.maxLinkCount) +
               Align(sizeof(dtPolyDetail) * h.detailMeshCount) + Align(12 * h.detailVertCount) +
               Align(4 * h.detailTriCount);
    }
    void SignAndSave() {
        uint64_t h = 0xcbf29ce484222325ull;
        // FNV-1a over everything except the last 8 bytes, which hold the checksum itself. In a
        // 100-byte file, bytes 0 to 91 are hashed and the result is stored at 92 to 99.
        for (size_t i = 0; i + 8 < bytes_.size(); ++i) {
            h ^= static_cast<unsigned char>(bytes_[i]);
            h *= 0x100000001b3ull;
        }
        std::memcpy(bytes_.data() + bytes_.size() - 8, &h, 8);
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }

  private:
    // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
    static size_t Align(size_t n) { return (n + 3) & ~size_t{3}; }
    std::string path_;
    std::vector<char> bytes_;
};

// Tile bytes that lie about themselves under a checksum that matches: Detour would read or write out of
// bounds. Each is found before Detour sees the tile, reported, and the mesh baked again.
TEST(NavMeshCache, ASignedFileWithUnsoundTileBytesIsBakedAgain) {
    struct Lie {
        const char* name;
        std::function<void(CacheFileEditor&)> apply;
    };
    const Lie lies[] = {
        {"more vertices than the tile holds",
         [](CacheFileEditor& e) { e.Put<int>(offsetof(dtMeshHeader, vertCount), 1 << 20); }},
        {"a negative polygon count",
         [](CacheFileEditor& e) { e.Put<int>(offsetof(dtMeshHeader, polyCount), -5); }},
        {"a polygon corner past the vertices",
         [](CacheFileEditor& e) { e.Put<unsigned short>(e.Polys() + offsetof(dtPoly, verts), 0xfff0); }},
        {"a neighbour past the polygons",
         [](CacheFileEditor& e) {
             // Detour stores a neighbour as its polygon index plus one, so polyCount is the
             // highest sound value. With 20 polygons this writes 29.
             e.Put<unsigned short>(e.Polys() + offsetof(dtPoly, neis),
                                   static_cast<unsigned short>(e.Header().polyCount + 9));
         }},
        {"a tree node that jumps out of the tree",
         [](CacheFileEditor& e) { e.Put<int>(e.BvTree() + offsetof(dtBVNode, i), -1000000); }},
        {"a header for another tile", [](CacheFileEditor& e) { e.Put<int>(offsetof(dtMeshHeader, x), 77); }},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        TempDir dir;
        std::vector<NavMeshPath> good;
        const auto first = BuildWithCache(dir.path().string(), &good);
        const std::string file = NavMeshCache(dir.path().string()).PathFor(first.key);
        {
            CacheFileEditor editor(file);
            // Without tree nodes, BvTree() would point at whatever follows in the tile and the
            // tree case would damage something else.
            ASSERT_GT(editor.Header().bvNodeCount, 0);
            lie.apply(editor);
            editor.SignAndSave();
        }
        LogCapture::Get().Clear();
        Engine engine;
        auto& world = engine.Service<NavMeshWorld>();
        world.SetCacheDirectory(dir.path().string());
        NavTestScene::Build(engine);
        EXPECT_EQ(world.lastBuild().source, NavMeshWorld::Source::Baked);
        EXPECT_EQ(LogCapture::Get().Count("is damaged"), 1u);
        ExpectSamePaths(PlanRoutes(), good);
    }
}

}  // namespace
}  // namespace platform
