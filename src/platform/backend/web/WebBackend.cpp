#include "platform/backend/web/WebBackend.h"

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"

// The page's side, in web/library_plumeguard.js.
extern "C" {
int pg_page_visible();
int pg_open_url(const char* url);
void pg_keep_awake(int on);
}

namespace pg {

WebBackend* WebBackend::running_ = nullptr;

std::unique_ptr<WebBackend> WebBackend::Create(SdlBackend::Options options) {
    // The browser paces frames itself, and the page sizes the canvas.
    options.vsync = false;
    options.fitDisplay = false;
    // SDL's software renderer fills a framebuffer of the window's size in
    // CSS pixels; the browser scales it to the device's.
    if (options.drawing == SdlRenderDevice::Drawing::Software) options.highDpi = false;
    std::unique_ptr<WebBackend> b(new WebBackend());
    b->sdl_ = SdlBackend::Create(options);
    if (!b->sdl_) return nullptr;
    b->visible_ = pg_page_visible() != 0;
    running_ = b.get();
    return b;
}

WebBackend::~WebBackend() {
    if (running_ == this) running_ = nullptr;
}

bool WebBackend::Poll(std::vector<InputEvent>& events) {
    const bool open = sdl_->Poll(events);
    // A back gesture is a press and a release of the back key, as on a phone.
    for (; backPresses_ > 0; --backPresses_) {
        events.push_back(InputEvent::BackDown());
        events.push_back(InputEvent::BackUp());
    }
    return open;
}

void WebBackend::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (visibilityListener_) visibilityListener_(visible);
}

void WebBackend::KeepScreenOn(bool on) {
    pg_keep_awake(on ? 1 : 0);
}

double WebBackend::Now() const {
    return emscripten_get_now() / 1000.0;
}

bool WebBackend::OpenUrl(const std::string& url) {
    return pg_open_url(url.c_str()) != 0;
}

}  // namespace pg

extern "C" {
EMSCRIPTEN_KEEPALIVE void pg_web_back() {
    if (pg::WebBackend* b = pg::WebBackend::Running()) b->BackPressed();
}
EMSCRIPTEN_KEEPALIVE void pg_web_visibility(int visible) {
    if (pg::WebBackend* b = pg::WebBackend::Running()) b->SetVisible(visible != 0);
}
}
