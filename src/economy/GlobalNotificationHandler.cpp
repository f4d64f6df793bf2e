/*
 * Listens to the push service for as long as its object lives. Setting up registers two handlers
 * and a topic, and the subscription handles kept then are what OnDestroy uses to leave again. An
 * incoming message is written to the log part by part, and its data pairs, if it has some, go on
 * to Analytics as one event. The registration token is only acknowledged in the log.
 */
#include "economy/GlobalNotificationHandler.h"

#include "economy/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace pg {

void GlobalNotificationHandler::InitializeMessaging() {
    MessagingService& messaging = Engine::Current().Get<MessagingService>();
    // Through a checked handle, so a call can never reach a freed handler.
    const Ref<GlobalNotificationHandler> self(this);
    // The handle is kept because OnDestroy needs it to unsubscribe; the lambda holds its own copy
    // of self, which tests false once the handler is gone.
    messageSubscription.value = messaging.SubscribeMessageReceived(
        [self](const MessagingService& sender, const MessageReceivedEventArgs& e) {
            if (self) self->OnMessageReceived(sender, e);
        });
    tokenSubscription.value = messaging.SubscribeTokenReceived(
        [self](const MessagingService& sender, const TokenReceivedEventArgs& token) {
            if (self) self->OnTokenReceived(sender, token);
        });
    messaging.SubscribeToTopic(topic);
    DeviceLog().info("Messaging initialized.");
    isMessagingInitialized = true;
}

void GlobalNotificationHandler::OnDestroy() {
    // At shutdown the engine or its messaging service may already be gone, and then there is
    // nothing to leave.
    if (!Engine::HasCurrent()) return;
    MessagingService* messaging = Engine::Current().TryGet<MessagingService>();
    if (!messaging) return;
    if (messageSubscription.value) messaging->UnsubscribeMessageReceived(messageSubscription.value);
    if (tokenSubscription.value) messaging->UnsubscribeTokenReceived(tokenSubscription.value);
    // Zero means not subscribed, so a second call would unsubscribe nothing.
    messageSubscription.value = 0;
    tokenSubscription.value = 0;
}

void GlobalNotificationHandler::OnMessageReceived(const MessagingService& /*sender*/,
                                                  const MessageReceivedEventArgs& e) {
    // The message's texts come from outside: logged as values, escaped.
    spdlog::logger& log = DeviceLog();
    const PushMessage& message = e.message;
    log.info("Received a new message");
    // The notification, its Android part and the link are optional, so each is tested before it is
    // read.
    if (message.notification) {
        log.info("title: {}", EscapeForLog(message.notification->title));
        log.info("body: {}", EscapeForLog(message.notification->body));
        if (message.notification->android)
            log.info("android channel_id: {}",
                     EscapeForLog(message.notification->android->channelId));
    }
    if (!message.from.empty()) log.info("from: {}", EscapeForLog(message.from));
    if (message.link) log.info("link: {}", EscapeForLog(*message.link));
    // A message without data ends here: it is logged but sends no event.
    if (message.data.empty()) return;
    log.info("data:");
    AnalyticsParams parameters;
    for (const auto& [key, value] : message.data) {
        log.info("  {}: {}", EscapeForLog(key), EscapeForLog(value));
        // The event gets the raw key and value; the escaping is for the log alone.
        parameters.emplace_back(key, value);
    }
    // Without a ready Analytics the event is dropped, not queued, though the message has been
    // logged.
    if (!parameters.empty() && Analytics::Instance() && Analytics::Instance()->serviceInitialized)
        Analytics::Instance()->LogAnalytics("NotificationLaunch", parameters);
}

void GlobalNotificationHandler::OnTokenReceived(const MessagingService& /*sender*/,
                                                const TokenReceivedEventArgs& /*token*/) {
    // The token is the device's address for pushes: it is never logged.
    DeviceLog().info("Received a registration token.");
}

}  // namespace pg
