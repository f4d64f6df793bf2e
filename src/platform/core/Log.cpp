/*
 * Builds the process's one logger and turns outside text into a form that fits on one log line. A
 * record that passes the logger's level goes to two sinks: coloured stderr, and an in-memory list
 * that grows only while capture is switched on. The logger does not escape anything itself, so
 * callers pass outside strings through EscapeForLog before logging them.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace pg {
namespace {

// The log is the process's, written from every thread: lines are kept
// under the sink's own lock. A test reads them while no other thread logs.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Atomic because CaptureLog sets it without taking the sink's lock, while logging threads read
    // it.
    std::atomic<bool> on{false};

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() {
        const std::lock_guard lock(mutex_);
        lines_.clear();
    }

  protected:
    // The base sink calls this with its mutex held, so locking here again would deadlock. The
    // payload is the bare message without time or level, and is copied because the view lasts only
    // for the call.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (on) lines_.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}

  private:
    std::vector<std::string> lines_;
};

std::shared_ptr<CaptureSink>& Capture() {
    static auto sink = std::make_shared<CaptureSink>();
    return sink;
}

}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`
// (shortest form, no surrogates, at most U+10FFFF), or 0.
size_t Utf8Length(std::string_view text, char32_t& code) {
    // Reads text[0] before any size check, so `text` must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t n = 0;
    char32_t min = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        n = 2, code = lead & 0x1f, min = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        n = 3, code = lead & 0x0f, min = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        n = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // Catches what the lead byte alone cannot: e0 80 af decodes to 0x2f, below the 0x800 minimum
    // for three bytes, so it yields 0.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto hexByte = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // Whole characters pass; a byte of no character, or a control
            // character of the second block, is written as its value.
            char32_t code = 0;
            const size_t n = Utf8Length(text.substr(i), code);
            // For example, c2 85 decodes to 0x85 and comes out as \xc2\x85. With n == 0 just one
            // byte is consumed, so a valid character right after a stray byte still passes whole.
            if (n == 0 || code <= 0x9f) {
                for (size_t k = 0; k < std::max<size_t>(n, 1); ++k)
                    hexByte(static_cast<unsigned char>(text[i + k]));
                i += std::max<size_t>(n, 1);
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        // Doubled so that a backslash and an n in the input stay distinct from an escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    hexByte(c);
            }
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

spdlog::logger& DeviceLog() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto log =
            std::make_shared<spdlog::logger>("device", spdlog::sinks_init_list{console, Capture()});
        log->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        log->set_level(spdlog::level::info);
        return log;
    }();
    return *logger;
}

void CaptureLog(bool on) {
    DeviceLog();
    // Switching capture off keeps the lines gathered so far; ClearCapturedLog is what empties
    // them.
    Capture()->on = on;
}

const std::vector<std::string>& CapturedLog() {
    return Capture()->Lines();
}
void ClearCapturedLog() {
    Capture()->Clear();
}

}  // namespace pg
