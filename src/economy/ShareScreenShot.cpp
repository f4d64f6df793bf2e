#include "economy/ShareScreenShot.h"

#include "economy/EconomyServices.h"
#include "gamebase/FXSound.h"
#include "gamebase/SaveKeys.h"
#include "platform/render/ScreenCapture.h"
#include "platform/services/Application.h"
#include "platform/services/Sharing.h"
#include "platform/store/Prefs.h"

namespace pg {

Ref<ShareScreenShot>& ShareScreenShot::instance() {
    return Engine::Current().Get<EconomyServices>().shareScreenShot;
}

void ShareScreenShot::Awake() {
    if (!instance()) instance() = this;
}

std::string ShareScreenShot::ShareText(const std::string& score, const std::string& url) {
    return "Join this exciting battle with me right now,my friends|Plumeguard- |My Best Score| " +
           score + " | download " + url;
}

void ShareScreenShot::ButtonShare() {
    // The camera sound is chosen here and left unplayed.
    if (FXSound::THIS() && FXSound::THIS()->fxSound)
        FXSound::THIS()->fxSound->SetClip(FXSound::THIS()->Camera);
    shareScore = std::to_string(Saved::GetInt(SaveKeys::BestScoreAll));
    if (!isProcessing) StartCoroutine(ShareScreenshot());
}

Routine ShareScreenShot::ShareScreenshot() {
    // However the routine ends, finished or cut off with its object, the
    // flag goes with it; the handle reads empty if the button is gone.
    struct ClearWhenDone {
        Ref<ShareScreenShot> self;
        ~ClearWhenDone() {
            if (self) self->isProcessing = false;
        }
    } clear{this};
    isProcessing = true;
    co_await WaitForEndOfFrame{};
    const std::string path = Application::PersistentDataPath() + "/" + ScreenshotName;
    ScreenCapture::CaptureScreenshot(ScreenshotName);
    co_await WaitForSeconds{1};
    // There is no editing tool to leave out here: every build shares.
    Sharing::Share({path, kMimeType, ShareText(shareScore, AndroidUrl), subject, kChooserTitle});
    isProcessing = false;
}

}  // namespace pg
