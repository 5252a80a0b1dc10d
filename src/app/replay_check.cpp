/*
 * Boils the state of a running engine down to a JSON object, and lists where two such objects
 * differ. Take walks the object trees into one hash and a count, then adds readable entries for
 * players and characters. Compare uses the hash to show that something differs, and the entries to
 * show who. The hash depends on the order of the walk, so both runs must visit their objects
 * alike.
 */
#include "app/replay_check.h"

#include "characters/health_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_document.h"
#include "player/player_health.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace app {

using nlohmann::json;

namespace {

// FNV-1a over the exact bytes of what it is fed.
class Digest {
  public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The xor comes before the multiplication, and the product wraps modulo 2^64 as unsigned
        // arithmetic does.
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    // This hashes the bits, not the value: 0.0 and -0.0 compare equal but give different digests.
    void Add(float v) { Add(&v, sizeof v); }
    // The size takes in the terminating zero, which keeps neighbouring names apart: "ab" then "c"
    // does not hash like "a" then "bc".
    void Add(const std::string& s) { Add(s.data(), s.size() + 1); }
    std::string Hex() const {
        // Sixteen hex digits, padded with zeros, and the terminator.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

// Goes depth first, the parent before its children. Inactive objects are hashed and counted too,
// along with what is below them.
void AddTree(const platform::GameObject& o, Digest& digest, int& count) {
    ++count;
    digest.Add(o.name());
    const unsigned char active = o.activeSelf() ? 1 : 0;
    digest.Add(&active, 1);
    const platform::Vector3 p = o.transform().position();
    const platform::Quaternion q = o.transform().rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) digest.Add(v);
    for (const auto& child : o.children()) AddTree(*child, digest, count);
}

json Position(const platform::GameObject& o) {
    const platform::Vector3 p = o.transform().position();
    return json::array({p.x, p.y, p.z});
}

}  // namespace

json ReplayCheck::Take(platform::Engine& engine) {
    Digest digest;
    int count = 0;
    for (const auto& scene : engine.scenes()) {
        for (const auto& root : scene->roots()) AddTree(*root, digest, count);
    }
    for (const auto& root : engine.persistentScene().roots()) AddTree(*root, digest, count);

    json players = json::array();
    for (const game::PlayerHealth* p : engine.FindObjectsOfType<game::PlayerHealth>()) {
        players.push_back({{"object", "#" + p->gameObject().Path()},
                           {"position", Position(p->gameObject())},
                           {"health", p->health}});
    }
    json characters = json::array();
    for (const game::HealthManager* c : engine.FindObjectsOfType<game::HealthManager>()) {
        characters.push_back({{"object", "#" + c->gameObject().Path()},
                              {"position", Position(c->gameObject())},
                              {"health", c->health}});
    }
    return {{"frame", engine.time().frameCount()},
            {"time", engine.time().time()},
            {"objects", count},
            {"digest", digest.Hex()},
            {"players", players},
            {"characters", characters}};
}

// `recorded` may lack keys, but `replayed` must hold all those that Take writes, because it is
// indexed without a check.
std::vector<std::string> ReplayCheck::Compare(const json& recorded, const json& replayed) {
    std::vector<std::string> out;
    const auto same = [&](const char* key) {
        // A key that is missing counts as null, so it differs from any real value instead of
        // failing.
        const json none;
        const json& a = recorded.contains(key) ? recorded[key] : none;
        const json& b = replayed.contains(key) ? replayed[key] : none;
        return a == b;
    };
    for (const char* key : {"frame", "time", "objects", "digest"}) {
        if (!same(key)) {
            out.push_back(std::string(key) + ": " +
                          platform::DumpJson(recorded.contains(key) ? recorded[key] : json()) +
                          " in the recording, " + platform::DumpJson(replayed[key]) + " replayed");
        }
    }
    for (const char* list : {"players", "characters"}) {
        // The conditional yields a temporary copy, which the reference keeps alive for the rest of
        // the loop body.
        const json& a = recorded.contains(list) && recorded[list].is_array() ? recorded[list] : json::array();
        const json& b = replayed[list];
        // Entries are paired by index, so with unequal counts the pairs would mean little; the two
        // counts are reported instead.
        if (a.size() != b.size()) {
            out.push_back(std::string(list) + ": " + std::to_string(a.size()) + " in the recording, " +
                          std::to_string(b.size()) + " replayed");
            continue;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] == b[i]) continue;
            out.push_back(platform::DumpJson(b[i].value("object", json())) + ": " + platform::DumpJson(a[i]) +
                          " in the recording, " + platform::DumpJson(b[i]) + " replayed");
        }
    }
    return out;
}

}  // namespace app
