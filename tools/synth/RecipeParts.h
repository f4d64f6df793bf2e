#pragma once
// What the effect and the music readers of Recipe.cpp and RecipeMusic.cpp
// share.
#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/JsonReader.h"
#include "synth/Recipe.h"

namespace pg::synth::recipe {

// Copies the patches a clip uses into it, looked up by name: the clip's own first, then
// the shared library.
class PatchTable {
  public:
    PatchTable(Clip& clip, const PatchLibrary& library) : clip_(clip), library_(library) {}

    void AddLocal(const std::string& name, Patch patch) { local_[name] = std::move(patch); }

    int Resolve(const JsonValue& nameField) {
        std::string name = nameField.String();
        if (auto it = indices_.find(name); it != indices_.end()) return it->second;
        const Patch* patch = nullptr;
        if (auto it = local_.find(name); it != local_.end()) {
            patch = &it->second;
        } else if (auto lib = library_.find(name); lib != library_.end()) {
            patch = &lib->second;
        }
        if (!patch) nameField.Fail(fmt::format("no patch named \"{}\"", name));
        return indices_[name] = Add(*patch);
    }
    int Add(const Patch& patch) {
        clip_.patches.push_back(patch);
        return static_cast<int>(clip_.patches.size()) - 1;
    }

  private:
    Clip& clip_;
    const PatchLibrary& library_;
    std::map<std::string, Patch> local_;
    std::map<std::string, int> indices_;
};

std::vector<std::string> SplitWords(const std::string& text);
// The fields a patch is made of; instruments may also carry them inline, where "gain"
// belongs to the instrument instead.
void ReadPatchFields(JsonObject& o, Patch& patch, bool withGain);
std::optional<EchoSettings> ParseEcho(JsonObject& root, double secondsPerBeat);
uint64_t ReadSeed(JsonObject& root);
Clip ParseMusic(JsonObject& root, const std::string& name, const PatchLibrary& library);

}  // namespace pg::synth::recipe
