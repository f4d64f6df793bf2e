#pragma once
// The size a window is opened at on a display: as asked when it fits in
// nine tenths of the display's usable area both ways, else made smaller in
// both sides alike, keeping its shape, until it does. A display that tells
// no usable area leaves the size as asked.
#include <algorithm>

namespace pg {

struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

inline WindowSize FitWindow(WindowSize asked, WindowSize usable) {
    if (asked.w <= 0 || asked.h <= 0 || usable.w <= 0 || usable.h <= 0) return asked;
    const double roomW = usable.w * 0.9, roomH = usable.h * 0.9;
    const double scale = std::min({1.0, roomW / asked.w, roomH / asked.h});
    if (scale >= 1.0) return asked;
    return {std::max(1, static_cast<int>(asked.w * scale)),
            std::max(1, static_cast<int>(asked.h * scale))};
}

}  // namespace pg
