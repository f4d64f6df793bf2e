#pragma once
// Connects to the push-messaging service when it starts: takes received
// messages and the registration token, subscribes to the game's topic,
// writes each message to the log and reports a message's data as the
// "NotificationLaunch" event. It leaves the service when destroyed. It is no
// singleton: it lives as long as its object (in the game, the analytics
// object, kept across scene loads).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/services/Messaging.h"

namespace pg {

class GlobalNotificationHandler : public Behaviour {
  public:
    bool isMessagingInitialized = false;  // set after the set-up; read by nobody
    std::string topic = "Quillon";

    void Fields(FieldVisitor& v) override { v("topic", topic); }
    void Start() override { InitializeMessaging(); }
    void OnDestroy() override;

    void OnMessageReceived(const MessagingService& sender, const MessageReceivedEventArgs& e);
    void OnTokenReceived(const MessagingService& sender, const TokenReceivedEventArgs& token);

  private:
    void InitializeMessaging();

    // The service's handles for this instance's handlers; 0 while none.
    Unshared<MessagingService::Subscription> messageSubscription;
    Unshared<MessagingService::Subscription> tokenSubscription;
};

}  // namespace pg
