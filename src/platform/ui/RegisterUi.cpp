/*
 * Enters the UI behaviour classes in the type registry, each under a string equal to its class
 * name, so RegisterUiTypes has to run before a lookup by one of these names can succeed.
 */
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PrizeWheel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace pg {

// The ui behaviour types the data loader can create.
void RegisterUiTypes() {
    Types::Register<Canvas>("Canvas");
    Types::Register<CanvasGroup>("CanvasGroup");
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Image>("Image");
    Types::Register<Text>("Text");
    Types::Register<Button>("Button");
    Types::Register<ScrollView>("ScrollView");
    Types::Register<PrizeWheel>("PrizeWheel");
}

}  // namespace pg
