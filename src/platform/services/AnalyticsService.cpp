/*
 * Formats each event as a JSON line at the moment it is logged and holds the text until a flush
 * passes it to a sink. LogEvent copies the user and properties as they stand then, so a later
 * change does not touch lines already waiting. The sink is picked on first need and stays until
 * UseSink replaces it. DeliverEvents and the destructor flush what is left.
 */
#include "platform/services/AnalyticsService.h"

#include <chrono>
#include <cstdio>

#include "platform/services/AnalyticsFile.h"
#include "platform/services/Application.h"
#include "platform/services/Clock.h"

namespace pg {
namespace {

// Bytes in the well-formed UTF-8 sequence starting at `at`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // of the text counts as malformed.
    const auto byte = [&](std::size_t i) {
        return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u;
    };
    const auto tail = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
    const unsigned lead = byte(0);
    // Leads C0 and C1 could only start overlong forms, so they fall through to 0, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms (E0 below A0) and no surrogates (ED above 9F).
        const unsigned second = byte(1);
        if (lead == 0xE0 && second < 0xA0) return 0;
        if (lead == 0xED && second > 0x9F) return 0;
        return tail(1) && tail(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // Nothing overlong (F0 below 90) and nothing past U+10FFFF (F4 above 8F).
        const unsigned second = byte(1);
        if (lead == 0xF0 && second < 0x90) return 0;
        if (lead == 0xF4 && second > 0x8F) return 0;
        return tail(1) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

// ISO-8601 in UTC with milliseconds: 2026-12-24T13:45:37.120Z.
void AppendUtc(std::string& out, Clock::TimePoint t) {
    using namespace std::chrono;
    // Rounding down rather than towards zero keeps times before 1970 right: -1 ms falls on day -1
    // at 23:59:59.999.
    const auto ms = floor<milliseconds>(t.time_since_epoch());
    const auto day = floor<days>(ms);
    const year_month_day date{sys_days{day}};
    const hh_mm_ss<milliseconds> time{ms - day};
    char text[48];
    const int n = std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    out.append(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

void AppendNumber(std::string& out, std::uint64_t n) {
    char text[24];
    const int len = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
    out.append(text, static_cast<std::size_t>(len));
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = Utf8Length(text, i);
            // Only one byte is skipped, so good text after it survives: for E2 82 followed by a
            // quote, each of the two bytes becomes U+FFFD and the quote is escaped as usual.
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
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
                // DEL is escaped along with the control characters; byte 0x1b gives the hex digits
                // 1 and b after the fixed 00.
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AnalyticsMemory::Write(std::string_view text) {
    // For a, newline, b, newline the starts are 0, 2 and 4; 4 is the end, so no empty last line is
    // added.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    while (lines.size() > kKeep) lines.pop_front();
}

AnalyticsService::AnalyticsService() {
    // Room for a busy frame's events, so writing them does not allocate.
    pending_.reserve(4096);
}

// Lines wait only if a sink was chosen, since LogEvent picks one before appending, so the test
// loses none and keeps a sink from being created during teardown.
AnalyticsService::~AnalyticsService() {
    // The last frame's events, as the run ends.
    if (sink_) Flush();
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    // Replacing in place keeps each name once, so the props object has no duplicate keys.
    for (auto& [n, v] : props_)
        if (n == name) {
            v = value;
            return;
        }
    props_.emplace_back(name, value);
}

void AnalyticsService::SetUserId(std::string_view id) {
    user_ = id;
    // Kept apart from the text so that an empty id is written as an empty string, not null.
    hasUser_ = true;
}

void AnalyticsService::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    // The sequence number stays put while collection is off, so dropped events leave no gaps.
    if (!enabled_) return;
    // The back end is chosen now, while the engine's other services stand.
    Sink();
    std::string& out = pending_;
    out += "{\"seq\":";
    AppendNumber(out, ++seq_);
    out += ",\"utc\":\"";
    AppendUtc(out, Clock::Current().UtcNow());
    out += "\",\"event\":";
    AppendJsonString(out, name);
    // Pairs in an array keep the order and let a name repeat, which an object would not do
    // reliably.
    out += ",\"params\":[";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) out += ',';
        out += '[';
        AppendJsonString(out, parameters[i].first);
        out += ',';
        AppendJsonString(out, parameters[i].second);
        out += ']';
    }
    out += "],\"user\":";
    if (hasUser_) {
        AppendJsonString(out, user_);
    } else {
        out += "null";
    }
    out += ",\"props\":{";
    for (std::size_t i = 0; i < props_.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, props_[i].first);
        out += ':';
        AppendJsonString(out, props_[i].second);
    }
    out += "}}\n";
}

void AnalyticsService::Flush() {
    if (pending_.empty()) return;
    Sink().Write(pending_);
    pending_.clear();
}

void AnalyticsService::UseSink(std::unique_ptr<AnalyticsSink> sink) {
    // Waiting lines go to the old sink before it is destroyed.
    Flush();
    sink_ = std::move(sink);
}

AnalyticsSink& AnalyticsService::Sink() {
    if (!sink_) {
        const std::string folder = Application::SaveFolder();
        if (folder.empty()) {
            sink_ = std::make_unique<AnalyticsMemory>();
        } else {
            sink_ = std::make_unique<AnalyticsFile>(folder);
        }
    }
    return *sink_;
}

}  // namespace pg
