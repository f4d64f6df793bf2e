#include "Replay.h"

#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/data/JsonReader.h"

namespace pg {
namespace {

// FNV-1a, 64 bits.
struct Hash {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void U64(uint64_t v) { Bytes(&v, sizeof v); }
    void F32(float v) { U64(std::bit_cast<uint32_t>(v)); }
};

}  // namespace

uint64_t GameDigest(const Engine& engine) {
    Hash hash;
    hash.U64(engine.time.frameCount);
    hash.U64(std::bit_cast<uint64_t>(engine.time.time));
    hash.U64(Random::Gameplay().State());
    hash.U64(Random::Cosmetic().State());
    for (const auto& o : engine.Objects()) {
        if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
        hash.Bytes(o->name.data(), o->name.size());
        const glm::vec3 p = o->transform.position();
        hash.F32(p.x);
        hash.F32(p.y);
        hash.F32(p.z);
        hash.F32(o->transform.rotationZ());
    }
    return hash.h;
}

bool ReplayLog::Write(const std::string& path) const {
    nlohmann::json j;
    j["scene"] = scene;
    j["state"] = state;
    j["seed"] = seed;
    j["fps"] = fps;
    j["frames"] = frames;
    auto& in = j["input"] = nlohmann::json::array();
    for (const auto& [frame, e] : input)
        in.push_back({frame, static_cast<int>(e.type), e.position.x, e.position.y, e.pointerId,
                      static_cast<int>(e.key), e.amount});
    auto& dg = j["digests"] = nlohmann::json::array();
    for (const auto& [frame, d] : digests) dg.push_back({frame, d});
    std::ofstream out(path);
    out << j.dump() << "\n";
    out.close();  // the last bytes reach the disk here; a failure must show
    return !out.fail();
}

bool ReplayLog::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = DataError(path, "", "cannot be read").what();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json doc = ParseDataFile(text.str(), path);
        JsonObject j(JsonValue(doc, path),
                     {"scene", "state", "seed", "fps", "frames", "input", "digests"});
        scene = j.Required("scene").String();
        state = j.Required("state").String();
        seed = j.Required("seed").Integer<uint64_t>();
        fps = j.Required("fps").Number(1, 1000);
        // A day of play at most, so no file can make a replay run for ever.
        frames = j.Required("frames").Integer<long>(0, static_cast<long>(fps * 24 * 3600));
        // Frames are played in order; an entry out of order, or past the
        // last frame, would be skipped without a word.
        auto frameOf = [&](const JsonValue& v, long previous) {
            const long frame = v.Integer<long>(0, frames - 1);
            if (frame < previous) v.Fail("expected frames in order");
            return frame;
        };
        input.clear();
        const JsonValue events = j.Required("input");
        for (size_t i = 0; i < events.Size(); ++i) {
            const JsonValue e = events.Item(i);
            if (!e.Json().is_array() || e.Json().size() != 7)
                e.Fail("expected [frame, type, x, y, pointer, key, amount]");
            const long frame = frameOf(e.Item(0), input.empty() ? 0 : input.back().first);
            InputEvent ev;
            ev.type = static_cast<InputEvent::Type>(
                e.Item(1).Integer<int>(0, static_cast<int>(InputEvent::Type::Wheel)));
            ev.position = {e.Item(2).Float(), e.Item(3).Float()};
            ev.pointerId = e.Item(4).Integer<int32_t>();
            ev.key = static_cast<KeyCode>(
                e.Item(5).Integer<int>(0, static_cast<int>(KeyCode::Count) - 1));
            ev.amount = e.Item(6).Float();
            input.emplace_back(frame, ev);
        }
        digests.clear();
        const JsonValue list = j.Required("digests");
        for (size_t i = 0; i < list.Size(); ++i) {
            const JsonValue d = list.Item(i);
            if (!d.Json().is_array() || d.Json().size() != 2) d.Fail("expected [frame, digest]");
            const long frame = frameOf(d.Item(0), digests.empty() ? 0 : digests.back().first);
            digests.emplace_back(frame, d.Item(1).Integer<uint64_t>());
        }
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace pg
