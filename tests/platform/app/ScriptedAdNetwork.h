#pragma once
// An advertising network a test scripts: it notes every call, answers a
// load or a show at once as told (inside the call, as a careless SDK may),
// and otherwise reports only what the test says. It notes how deeply calls
// into it nest, so a test sees a handler that calls back in while the
// network is still answering.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Advertising.h"

namespace pg::test {

class ScriptedAdNetwork final : public AdNetwork {
  public:
    enum class Answer { Nothing, Succeed, Fail };

    struct Call {
        std::string what;  // "splash", "load", "show", "drop", "back"
        AdId ad = 0;
        AdMode mode = AdMode::Automatic;
        bool operator==(const Call&) const = default;
    };

    Answer onLoad = Answer::Nothing;
    Answer onShow = Answer::Nothing;  // Succeed reports shown
    std::vector<Call> calls;
    int depth = 0;
    int deepest = 0;

    void ShowSplash() override { Note({"splash"}); }
    void Load(AdId ad, AdMode mode) override {
        Enter();
        Note({"load", ad, mode});
        if (onLoad == Answer::Succeed) Report(ad, AdEvent::Loaded);
        if (onLoad == Answer::Fail) Report(ad, AdEvent::FailedToLoad, "scripted: no fill");
        Leave();
    }
    void Show(AdId ad, const std::string&) override {
        Enter();
        Note({"show", ad});
        if (onShow == Answer::Succeed) Report(ad, AdEvent::Shown);
        if (onShow == Answer::Fail) Report(ad, AdEvent::FailedToShow, "scripted: show failed");
        Leave();
    }
    void Drop(AdId ad) override { Note({"drop", ad}); }
    void BackKey() override { Note({"back"}); }

    // A report of the test's own, as the SDK would make it later.
    void Say(AdId ad, AdEvent e, std::string message = {}) { Report(ad, e, std::move(message)); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }
    // The advert of the last call of this kind, or 0.
    AdId Last(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->what == what) return it->ad;
        return 0;
    }

  private:
    void Note(Call c) { calls.push_back(std::move(c)); }
    void Enter() { deepest = std::max(deepest, ++depth); }
    void Leave() { --depth; }
};

}  // namespace pg::test
