#include "Replay.h"

#include <bit>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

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

// The value at `key`, or an error naming the field.
template <class T>
T Field(const nlohmann::json& j, const char* key) {
    try {
        return j.at(key).get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(key) + ": " + e.what());
    }
}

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
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        scene = Field<std::string>(j, "scene");
        state = Field<std::string>(j, "state");
        seed = Field<uint64_t>(j, "seed");
        fps = Field<double>(j, "fps");
        frames = Field<long>(j, "frames");
        input.clear();
        size_t n = 0;
        for (const auto& e : Field<nlohmann::json>(j, "input")) {
            InputEvent ev;
            try {
                ev.type = static_cast<InputEvent::Type>(e.at(1).get<int>());
                ev.position = {e.at(2).get<float>(), e.at(3).get<float>()};
                ev.pointerId = e.at(4).get<int32_t>();
                ev.key = static_cast<KeyCode>(e.at(5).get<int>());
                ev.amount = e.at(6).get<float>();
                if (ev.type > InputEvent::Type::Wheel || ev.key >= KeyCode::Count)
                    throw std::runtime_error("unknown event");
                input.emplace_back(e.at(0).get<long>(), ev);
            } catch (const std::exception& x) {
                throw std::runtime_error("input/" + std::to_string(n) + ": " + x.what());
            }
            ++n;
        }
        digests.clear();
        n = 0;
        for (const auto& d : Field<nlohmann::json>(j, "digests")) {
            try {
                digests.emplace_back(d.at(0).get<long>(), d.at(1).get<uint64_t>());
            } catch (const std::exception& x) {
                throw std::runtime_error("digests/" + std::to_string(n) + ": " + x.what());
            }
            ++n;
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (fps <= 0 || frames < 0) {
        error = path + ": fps and frames must be positive";
        return false;
    }
    return true;
}

}  // namespace pg
