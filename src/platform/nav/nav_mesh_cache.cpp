/*
 * Keeps a baked tile set as one flat binary image per key. Save assembles the image in memory with
 * Writer, ends it with a checksum of everything before it and renames it into place; Load walks
 * the same fields in the same order with Reader and stops at the first check that fails. The
 * fields carry no tags, so a change to their order or layout has to be made on both sides, with
 * kFormatVersion raised.
 */
#include "platform/nav/nav_mesh_cache.h"

#include "platform/nav/nav_tile_check.h"

#include <spdlog/fmt/fmt.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace platform {
namespace {

constexpr char kMagic[8] = {'G', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kFormatVersion = 1;

// Depends on the order of the bytes as well as their values. The product wraps modulo 2^64, which
// is well defined for unsigned types.
uint64_t Checksum(const unsigned char* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

class Writer {
  public:
    // Copies the object's bytes as they lie in memory, so T must be trivially copyable, and the
    // file follows the machine's byte order and struct layout.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(v));
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::vector<unsigned char> out;
};

class Reader {
  public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    template <class T>
    bool Value(T& v) {
        return Bytes(&v, sizeof(v));
    }
    bool Bytes(void* p, size_t n) {
        // Compared with what is left, not as at_ + n, so a huge n cannot wrap past the test. A
        // refused read leaves at_ unmoved.
        if (n > size_ - at_) return false;
        std::memcpy(p, data_ + at_, n);
        at_ += n;
        return true;
    }
    size_t remaining() const { return size_ - at_; }

  private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

// The key is padded with zeros to 16 digits: 0x2a gives navmesh-000000000000002a.bin.
std::string NavMeshCache::PathFor(uint64_t key) const {
    return (std::filesystem::path(directory_) / fmt::format("navmesh-{:016x}.bin", key)).string();
}

NavMeshCache::LoadResult NavMeshCache::Load(uint64_t key) const {
    LoadResult result;
    std::ifstream in(PathFor(key), std::ios::binary);
    // A file that exists but cannot be opened counts as Missing too.
    if (!in) return result;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Set ahead of the checks, so each early return below reports Damaged until the last step
    // makes it Loaded.
    result.outcome = Outcome::Damaged;
    // Guards the subtraction below: a 5-byte file would wrap `body` to a huge length.
    if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t)) {
        result.problem = fmt::format("only {} bytes", bytes.size());
        return result;
    }
    const size_t body = bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof(stored));
    if (stored != Checksum(bytes.data(), body)) {
        result.problem = "checksum mismatch";
        return result;
    }
    Reader r(bytes.data(), body);
    char magic[sizeof(kMagic)];
    uint32_t version = 0;
    uint64_t fileKey = 0;
    uint32_t count = 0;
    if (!r.Bytes(magic, sizeof(magic)) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) {
        result.problem = "not a navigation mesh file";
        return result;
    }
    if (!r.Value(version) || version != kFormatVersion || !r.Value(fileKey) || fileKey != key) {
        result.problem = "written by another format or for another scene";
        return result;
    }
    if (!r.Value(result.tiles.params) || !r.Value(count)) {
        result.problem = "header cut short";
        return result;
    }
    if (!NavTileCheck::Params(result.tiles.params, result.problem)) return result;
    for (uint32_t i = 0; i < count; ++i) {
        NavTile tile;
        // The sign is tested before the cast, which would turn a negative size into a huge one.
        // Testing against the remaining bytes before allocating keeps a bad size from asking for
        // more memory than the file's own length.
        if (!r.Value(tile.x) || !r.Value(tile.y) || !r.Value(tile.size) || tile.size <= 0 ||
            static_cast<size_t>(tile.size) > r.remaining()) {
            result.problem = fmt::format("tile {} of {} cut short", i, count);
            result.tiles.tiles.clear();
            return result;
        }
        tile.data.reset(static_cast<unsigned char*>(dtAlloc(tile.size, DT_ALLOC_PERM)));
        // The bytes are known to be there from the test above, so a failure here means the
        // allocation.
        if (!tile.data || !r.Bytes(tile.data.get(), tile.size)) {
            result.problem = "out of memory";
            result.tiles.tiles.clear();
            return result;
        }
        if (!NavTileCheck::Tile(tile.data.get(), tile.size, tile.x, tile.y, result.tiles.params,
                                result.problem)) {
            result.tiles.tiles.clear();
            return result;
        }
        result.tiles.tiles.push_back(std::move(tile));
    }
    if (r.remaining() != 0) {
        result.problem = "trailing bytes";
        result.tiles.tiles.clear();
        return result;
    }
    result.outcome = Outcome::Loaded;
    return result;
}

bool NavMeshCache::Save(uint64_t key, const NavTileSet& tiles, std::string& error) const {
    Writer w;
    w.Bytes(kMagic, sizeof(kMagic));
    w.Value(kFormatVersion);
    w.Value(key);
    w.Value(tiles.params);
    w.Value(static_cast<uint32_t>(tiles.tiles.size()));
    for (const NavTile& tile : tiles.tiles) {
        w.Value(tile.x);
        w.Value(tile.y);
        w.Value(tile.size);
        w.Bytes(tile.data.get(), tile.size);
    }
    // The checksum is computed before Value appends it, so it does not cover itself, matching
    // `body` in Load.
    w.Value(Checksum(w.out.data(), w.out.size()));

    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const std::string path = PathFor(key);
    // A temporary name of this process's own: two runs baking the same scene at once (tests in parallel,
    // the game beside a scripted run) would otherwise write into one file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.out.data()), static_cast<std::streamsize>(w.out.size()));
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built first because remove overwrites ec.
        error = "cannot rename " + temp + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
