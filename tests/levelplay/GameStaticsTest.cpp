// The game's statics: the one list names every static the game code
// declares, a fresh game (a new engine, as the app, the simulator and the
// fixtures make one) starts with each at its start value, and the scene
// loads of one game leave them all as they were.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "GameStatics.h"
#include "levelplay/GameFixture.h"
#include "platform/app/Runtime.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace pg::test {
namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where `word` stands as a whole word in `text`, or npos.
size_t FindWord(const std::string& text, const std::string& word, size_t from = 0) {
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && IsWordChar(text[at - 1]);
        const bool after = at + word.size() < text.size() && IsWordChar(text[at + word.size()]);
        if (!before && !after) return at;
    }
    return std::string::npos;
}

// Every static variable the game's sources declare, read from the files:
// "Class::member" inside a class, "folder/File.cpp::name" outside one. Static
// functions and constants are left out; so is anything not marked static.
std::set<std::string> DeclaredStatics() {
    const std::filesystem::path src = std::filesystem::path(PG_TEST_DIR).parent_path() / "src";
    std::set<std::string> out;
    for (const char* folder : {"gamebase", "levelplay", "player", "screens", "economy", "demo"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = entry.path().lexically_relative(src).generic_string();
            struct Scope {
                std::string name;
                int depth;
            };
            std::vector<Scope> classes;
            std::string pendingClass;
            int depth = 0;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const std::string code = line.substr(0, line.find("//"));
                const size_t first = code.find_first_not_of(" \t");
                for (const char* kw : {"class", "struct"}) {
                    if (first == std::string::npos || FindWord(code, kw) != first) continue;
                    const size_t nameAt = code.find_first_not_of(" \t", first + std::strlen(kw));
                    size_t nameEnd = nameAt;
                    while (nameEnd < code.size() && IsWordChar(code[nameEnd])) ++nameEnd;
                    if (code.find(';') == std::string::npos && nameEnd > nameAt)
                        pendingClass = code.substr(nameAt, nameEnd - nameAt);
                }
                if (const size_t at = FindWord(code, "static"); at != std::string::npos) {
                    const std::string rest = code.substr(at + 6);
                    const std::string decl = rest.substr(0, rest.find_first_of(";={["));
                    const bool function = decl.find('(') != std::string::npos;
                    const bool constant = FindWord(decl, "constexpr") != std::string::npos ||
                                          FindWord(decl, "const") != std::string::npos;
                    size_t end = decl.find_last_not_of(" \t");
                    size_t begin = end;
                    while (begin != std::string::npos && begin > 0 && IsWordChar(decl[begin - 1]))
                        --begin;
                    if (!function && !constant && end != std::string::npos &&
                        IsWordChar(decl[end])) {
                        const std::string owner = classes.empty() ? file : classes.back().name;
                        out.insert(owner + "::" + decl.substr(begin, end - begin + 1));
                    }
                }
                for (char c : code) {
                    if (c == '{') {
                        ++depth;
                        if (!pendingClass.empty()) classes.push_back({pendingClass, depth});
                        pendingClass.clear();
                    } else if (c == '}') {
                        if (!classes.empty() && classes.back().depth == depth) classes.pop_back();
                        --depth;
                    }
                }
            }
        }
    }
    return out;
}

template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

// Each static of the list by name: a number as it is, a singleton as the
// address of what it points at, a hook as whether one is set, an event as
// the number of its handlers, the back-key listeners as how many there are
// (and whether a press was given to one).
std::map<std::string, uintptr_t> Snapshot() {
    std::map<std::string, uintptr_t> out;
    VisitGameStatics([&](const char* name, const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_integral_v<T>)
            out[name] = static_cast<uintptr_t>(value);
        else if constexpr (IsFunction<T>::value)
            out[name] = value ? 1u : 0u;
        else if constexpr (std::is_same_v<T, IntEvent> || std::is_same_v<T, RewardEvent>)
            out[name] = value.HandlerCount();
        else if constexpr (std::is_same_v<T, BackKeyListeners>)
            out[name] = value.listening.size() + value.chosen;
        else if constexpr (std::is_pointer_v<T>)
            out[name] = reinterpret_cast<uintptr_t>(value);
        else
            out[name] = reinterpret_cast<uintptr_t>(value.Get());
    });
    return out;
}

std::map<std::string, uintptr_t> StartValues() {
    auto out = Snapshot();
    for (auto& [name, value] : out) value = 0;
    return out;
}

// Gives every static of the list a value other than its start value: a
// number 7, an empty singleton an instance of its own type made here, a
// hook one that does nothing, an event a handler, the back-key listeners an
// entry and a press given.
// Singletons already set (services of a booted game) are left to theirs.
void Mark(std::vector<std::unique_ptr<Object>>& made) {
    VisitGameStatics([&](const char*, auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_integral_v<T>) {
            value = 7;
        } else if constexpr (std::is_same_v<T, IntEvent>) {
            value.Add([](int) {});
        } else if constexpr (std::is_same_v<T, RewardEvent>) {
            value.Add(nullptr, [] {});
        } else if constexpr (std::is_same_v<T, BackKeyListeners>) {
            value.listening.push_back({});
            value.chosen = true;
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            if (value) return;
            auto instance = std::make_unique<typename T::Target>();
            value = instance.get();
            made.push_back(std::move(instance));
        } else if constexpr (IsFunction<T>::value) {
            value = [](const auto&...) {};
        } else if constexpr (std::is_pointer_v<T>) {
            // A service's interface, never reached through the mark: any
            // address other than null will do.
            static std::remove_pointer_t<T>* const kMark =
                reinterpret_cast<std::remove_pointer_t<T>*>(alignof(std::max_align_t));
            if (!value) value = kMark;
        } else {
            static_assert(sizeof(T) == 0, "a kind of static this test cannot mark yet");
        }
    });
    for (const auto& [name, value] : Snapshot()) ASSERT_NE(value, 0u) << name << " is unmarked";
}

TEST(GameStatics, TheListNamesEveryStaticTheGameCodeDeclares) {
    std::set<std::string> listed;
    VisitGameStatics([&](const char* name, const auto&) { listed.insert(name); });
    const std::set<std::string> declared = DeclaredStatics();
    ASSERT_TRUE(declared.count("BackKeyOrder::state")) << "the reading of the sources";
    // A static missing from the list would carry one game's state into the next.
    EXPECT_EQ(declared, listed);
}

TEST(GameStatics, AFreshGameStartsWithEveryStaticAtItsStartValue) {
    RegisterGameTypes();  // as the app and the simulator do before their Runtime
    for (bool runtime : {false, true}) {
        SCOPED_TRACE(runtime ? "a runtime, as the app and the simulator make one"
                             : "an engine, as the game fixtures make one");
        std::vector<std::unique_ptr<Object>> made;
        ASSERT_NO_FATAL_FAILURE(Mark(made));
        if (runtime) {
            HeadlessBackend backend(720, 1280);
            Runtime game(backend);
            EXPECT_EQ(Snapshot(), StartValues());
        } else {
            Engine engine;
            EXPECT_EQ(Snapshot(), StartValues());
        }
    }
}

using OneGame = GameFixture;

TEST_F(OneGame, ItsSceneLoadsLeaveEveryStaticAsItWas) {
    EXPECT_EQ(Snapshot(), StartValues()) << "the fixture starts a fresh game";
    Boot();  // the services that outlive loads
    ASSERT_TRUE(TrackingSceneController::THIS() && Music::THIS() && FXSound::THIS());
    std::vector<std::unique_ptr<Object>> made;
    ASSERT_NO_FATAL_FAILURE(Mark(made));
    const auto before = Snapshot();
    // Neither scene holds a service, a ship or a boss bar of its own, and
    // no screen chose a mode, so nothing in them writes a static.
    for (const char* scene : {"Home", "HudLevel"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Step();
        EXPECT_EQ(Snapshot(), before);
    }
}

}  // namespace
}  // namespace pg::test
