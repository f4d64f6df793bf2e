#pragma once
// The share button's behaviour: a press captures the screen to a PNG in the
// persistent data folder and, one second of game time later, opens the share
// sheet with the picture, an invitation carrying the last final score and
// the download address. Presses while a share is under way only refresh the
// score. A share cut off (its object switched off or destroyed, say while
// the game is paused) clears its in-progress flag, so the button works
// again the next time.
#include <string>

#include "platform/core/Behaviour.h"

namespace pg {

class ShareScreenShot : public Behaviour {
  public:
    static constexpr const char* kMimeType = "image/png";
    static constexpr const char* kChooserTitle = "YO! I Love This Game!";

    // The first share button created; empty once it is gone.
    static Ref<ShareScreenShot>& instance();

    bool isProcessing = false;
    std::string ScreenshotName = "screenshot.png";
    std::string shareScore;  // set at each press
    std::string subject = "Plumeguard";
    std::string AndroidUrl;  // scene data

    void Fields(FieldVisitor& v) override {
        v("isProcessing", isProcessing);
        v("ScreenshotName", ScreenshotName);
        v("shareScore", shareScore);
        v("subject", subject);
        v("AndroidUrl", AndroidUrl);
    }
    void Methods(MethodTable& m) override { m.Add("ButtonShare", &ShareScreenShot::ButtonShare); }
    void Awake() override;

    // The button's click.
    void ButtonShare();
    Routine ShareScreenshot();

    // The invitation for a score and a download address.
    static std::string ShareText(const std::string& score, const std::string& url);
};

}  // namespace pg
