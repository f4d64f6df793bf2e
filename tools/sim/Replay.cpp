#include "Replay.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "Moment.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/data/JsonReader.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/HouseAds.h"
#include "platform/services/TestStore.h"
#include "platform/store/FileSystem.h"
#include "platform/store/Prefs.h"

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

namespace {

void HashText(Hash& hash, const std::string& s) {
    hash.U64(s.size());
    hash.Bytes(s.data(), s.size());
}

// Where an object sits, the same in every run: names up to the root,
// with each one's place among its siblings (bullets share a name). Never its
// address, which differs between runs.
void HashPlace(Hash& hash, const GameObject& g) {
    for (const GameObject* at = &g; at; at = at->Parent()) {
        HashText(hash, at->name);
        if (const GameObject* parent = at->Parent()) {
            const auto& siblings = parent->Children();
            hash.U64(static_cast<uint64_t>(std::find(siblings.begin(), siblings.end(), at) -
                                           siblings.begin()));
        }
    }
    hash.U64(g.IsTemplate());
}

// What a reference points at: nothing, an object, or a component of one
// (its type and its place on the object).
void HashTarget(Hash& hash, const Object* target) {
    if (!target) {
        hash.U64(0);
    } else if (const auto* g = dynamic_cast<const GameObject*>(target)) {
        hash.U64(1);
        HashPlace(hash, *g);
    } else if (const auto* b = dynamic_cast<const Behaviour*>(target)) {
        hash.U64(2);
        HashText(hash, b->Type().name);
        const auto& components = b->gameObject()->Components();
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == b) hash.U64(i);
        HashPlace(hash, *b->gameObject());
    }
}

// Hashes the value of every field a behaviour describes, descending into
// lists and nested objects, but for one it is told to leave out. Allocates
// nothing.
class FieldHasher final : public FieldVisitor {
  public:
    explicit FieldHasher(Hash& hash, const char* leaveOut = nullptr)
        : hash_(hash), leaveOut_(leaveOut) {}
    void Field(const char* name, const FieldRef& f) override {
        if (leaveOut_ && std::strcmp(name, leaveOut_) == 0) return;
        Value(f);
    }

  private:
    void Value(const FieldRef& f) {
        hash_.U64(static_cast<uint64_t>(f.kind));
        switch (f.kind) {
            case FieldKind::Bool:
                hash_.U64(*static_cast<const bool*>(f.ptr));
                break;
            case FieldKind::Int:
                hash_.U64(static_cast<uint32_t>(*static_cast<const int32_t*>(f.ptr)));
                break;
            case FieldKind::Int64:
                hash_.U64(static_cast<uint64_t>(*static_cast<const int64_t*>(f.ptr)));
                break;
            case FieldKind::Float:
                hash_.F32(*static_cast<const float*>(f.ptr));
                break;
            case FieldKind::Double:
                hash_.U64(std::bit_cast<uint64_t>(*static_cast<const double*>(f.ptr)));
                break;
            case FieldKind::String:
                HashText(hash_, *static_cast<const std::string*>(f.ptr));
                break;
            case FieldKind::Vec2:
                Floats(static_cast<const float*>(f.ptr), 2);
                break;
            case FieldKind::Vec3:
                Floats(static_cast<const float*>(f.ptr), 3);
                break;
            case FieldKind::Vec4:
                Floats(static_cast<const float*>(f.ptr), 4);
                break;
            case FieldKind::Ref:
                HashTarget(hash_, static_cast<const RefBase*>(f.ptr)->GetObject());
                break;
            case FieldKind::Method: {
                const auto& call = *static_cast<const MethodCall*>(f.ptr);
                HashTarget(hash_, call.target.Get());
                HashText(hash_, call.method);
                hash_.U64(call.hasArg);
                hash_.U64(static_cast<uint32_t>(call.intArg));
                hash_.F32(call.floatArg);
                HashText(hash_, call.stringArg);
                break;
            }
            case FieldKind::Array: {
                const size_t n = f.array->size(f.ptr);
                hash_.U64(n);
                for (size_t i = 0; i < n; ++i) Value(f.array->element(f.ptr, i));
                break;
            }
            case FieldKind::Struct:
                f.structOps->visit(f.ptr, *this);
                break;
        }
    }
    void Floats(const float* v, int n) {
        for (int i = 0; i < n; ++i) hash_.F32(v[i]);
    }

    Hash& hash_;
    const char* leaveOut_;
};

}  // namespace

uint64_t GameDigest(const Engine& engine) {
    Hash hash;
    hash.U64(engine.time.frameCount);
    hash.U64(std::bit_cast<uint64_t>(engine.time.time));
    hash.U64(Random::Gameplay().State());
    hash.U64(Random::Cosmetic().State());
    // What the game has written to its store, so a replay that started from
    // other entries, or saved other values, is caught.
    // (Reading services is not const on the engine; nothing is changed.)
    if (Prefs* prefs = const_cast<Engine&>(engine).TryGet<Prefs>()) {
        for (const auto& [key, value] : prefs->Store().Entries()) {
            HashText(hash, key);
            hash.U64(value.index());
            if (const auto* i = std::get_if<std::int32_t>(&value))
                hash.U64(static_cast<uint32_t>(*i));
            else
                HashText(hash, std::get<std::string>(value));
        }
    }
    for (const auto& o : engine.Objects()) {
        if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
        // What only decorates is no part of play (and draws from its own
        // stream, left out above), so a recording outlives new effects.
        if (o->IsCosmetic()) continue;
        hash.Bytes(o->name.data(), o->name.size());
        const glm::vec3 p = o->transform.position();
        hash.F32(p.x);
        hash.F32(p.y);
        hash.F32(p.z);
        hash.F32(o->transform.rotationZ());
        FieldHasher fields(hash);
        // A collider's layer is a setting of the data that play never
        // changes; what it does shows in everything else. Left out, so runs
        // recorded before colliders had layers still replay.
        FieldHasher collider(hash, "layer");
        // Likewise how a sprite is drawn, apart or composed onto its
        // parent's picture.
        FieldHasher sprite(hash, "composeOntoParent");
        for (const auto& c : o->Components()) {
            HashText(hash, c->Type().name);
            hash.U64(c->enabled());
            const Behaviour* b = c.get();
            c->Fields(dynamic_cast<const Collider2D*>(b)       ? collider
                      : dynamic_cast<const SpriteRenderer*>(b) ? sprite
                                                               : fields);
        }
    }
    return hash.h;
}

bool ReplayLog::Write(const std::string& path) const {
    nlohmann::json j;
    j["scene"] = scene;
    j["state"] = state;
    j["ads"] = ads;
    j["store"] = store;
    j["seed"] = seed;
    j["fps"] = fps;
    if (!clock.empty()) j["clock"] = clock;
    j["frames"] = frames;
    auto& kept = j["saved"] = nlohmann::json::object();
    for (const auto& [key, value] : saved) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            kept[key] = *i;
        else
            kept[key] = std::get<std::string>(value);
    }
    auto& in = j["input"] = nlohmann::json::array();
    for (const auto& [frame, e] : input)
        in.push_back({frame, static_cast<int>(e.type), e.position.x, e.position.y, e.pointerId,
                      static_cast<int>(e.key), e.amount});
    auto& dg = j["digests"] = nlohmann::json::array();
    for (const auto& [frame, d] : digests) dg.push_back({frame, d});
    // A name given on the command line: only a plain file there is replaced.
    return WriteWholeFile(path, BytesOf(j.dump() + "\n"), Replace::OnlyPlainFile);
}

bool ReplayLog::Read(const std::string& path, std::string& error) {
    // Only a plain file is read (a pipe would hold the run), and only so much.
    constexpr size_t kMaxReplayBytes = 256u << 20;
    std::vector<std::uint8_t> bytes;
    switch (RealFileSystem::Instance().ReadFile(path, kMaxReplayBytes, bytes)) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::TooLarge:
            error = DataError(path, "", "larger than a replay can be").what();
            return false;
        case ReadStatus::NotRegular:
            error = DataError(path, "", "not a regular file").what();
            return false;
        default:
            error = DataError(path, "", "cannot be read").what();
            return false;
    }
    try {
        const nlohmann::json doc = ParseDataFile(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
        JsonObject j(JsonValue(doc, path), {"scene", "state", "ads", "store", "seed", "fps",
                                            "clock", "frames", "saved", "input", "digests"});
        // Each value is checked here, so a fault is the file's, named by its
        // field, never one of an option the replay fills in.
        const JsonValue sceneValue = j.Required("scene");
        scene = sceneValue.String();
        if (scene.empty()) sceneValue.Fail("expected a scene name");
        const JsonValue stateValue = j.Required("state");
        state = stateValue.String();
        if (!state.empty() && state != "adventure" && state != "endless")
            stateValue.Fail("expected \"adventure\", \"endless\" or \"\"");
        // Recordings from before the adverts' modes played the normal one.
        ads = "normal";
        if (const auto mode = j.Optional("ads")) {
            ads = mode->String();
            if (HouseAds::Mode m; !HouseAds::ParseMode(ads, m))
                mode->Fail(std::string("expected one of ") + HouseAds::kModeNames);
        }
        // And those from before the test store's, its normal one.
        store = "normal";
        if (const auto storeMode = j.Optional("store")) {
            store = storeMode->String();
            if (TestStore::Mode m; !TestStore::ParseMode(store, m))
                storeMode->Fail(std::string("expected one of ") + TestStore::kModeNames);
        }
        seed = j.Required("seed").Integer<uint64_t>();
        fps = j.Required("fps").Number(1, 1000);
        clock.clear();
        if (const auto moment = j.Optional("clock")) {
            clock = moment->String();
            if (sim::Moment m; !sim::ParseMoment(clock, m))
                moment->Fail(std::string("expected a moment such as ") + sim::kMomentExample);
        }
        // A day of play at most, so no file can make a replay run for ever;
        // and at least one frame.
        frames = j.Required("frames").Integer<long>(1, static_cast<long>(fps * 24 * 3600));
        // Frames are played in order; an entry out of order, or past the
        // last frame, would be skipped without a word.
        auto frameOf = [&](const JsonValue& v, long previous) {
            const long frame = v.Integer<long>(0, frames - 1);
            if (frame < previous) v.Fail("expected frames in order");
            return frame;
        };
        // Recordings from before the store was kept start from an empty one.
        saved.clear();
        if (std::optional<JsonValue> kept = j.Optional("saved")) {
            for (auto& [key, v] : JsonObject(*kept).Members()) {
                if (v.Json().is_string())
                    saved.emplace(key, v.String());
                else if (v.Json().is_number_integer())
                    saved.emplace(key, v.Integer<std::int32_t>());
                else
                    v.Fail("expected a whole number or a text");
            }
        }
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
        // A recording takes a digest every kDigestEvery frames, so its length
        // follows from them: a file claiming more would replay unchecked.
        const long covered = (digests.empty() ? 0 : digests.back().first + 1) + kDigestEvery;
        if (frames >= covered)
            j.Required("frames").Fail("the digests cover at most " + std::to_string(covered - 1) +
                                      " frames");
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace pg
