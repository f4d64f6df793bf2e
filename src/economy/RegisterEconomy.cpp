#include "economy/Analytics.h"
#include "economy/GlobalNotificationHandler.h"
#include "platform/core/TypeRegistry.h"

namespace pg {

// The economy's behaviour types the data loader can create.
void RegisterEconomyTypes() {
    Types::Register<Analytics>("Analytics");
    Types::Register<GlobalNotificationHandler>("GlobalNotificationHandler");
}

}  // namespace pg
