#pragma once
// Which collider layers meet. Layer 0, the default layer (a collider that
// names none is on it), meets every layer; the others meet only the layers
// they are set to meet. The names are the project's; a scene may set its
// own meetings between them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pg {

class LayerMatrix {
  public:
    static constexpr size_t kMaxLayers = 32;
    static constexpr std::string_view kDefault = "Default";

    LayerMatrix() { masks_.fill(~uint32_t{0}); }

    // The layer's index: 0 for "" and "Default", -1 for an unknown name.
    int IndexOf(std::string_view name) const;
    // Adds a layer that meets only the default layer; returns its index, or
    // -1 when the name is taken or there is no room.
    int Add(std::string name);
    // Every named layer meets only the default layer again.
    void ClearMeetings();
    void SetMeet(int a, int b);
    bool Meet(int a, int b) const { return (masks_[static_cast<size_t>(a)] >> b & 1u) != 0; }
    // Bit b set: layer `layer` meets layer b.
    uint32_t MaskOf(int layer) const { return masks_[static_cast<size_t>(layer)]; }
    size_t Count() const { return names_.size(); }
    const std::string& Name(int layer) const { return names_[static_cast<size_t>(layer)]; }

  private:
    std::vector<std::string> names_{std::string(kDefault)};
    std::array<uint32_t, kMaxLayers> masks_{};
};

}  // namespace pg
