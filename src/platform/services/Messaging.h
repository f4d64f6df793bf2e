#pragma once
// The push-messaging service: handlers subscribe to received messages and to
// the registration token, and the app subscribes to topics. Messages and
// the token reach the handlers only at the frame's service step, while a
// message handler is subscribed; what arrives before then waits.
//
// The back end is chosen when a message handler first subscribes: with a
// save folder, the inbox/ folder there (MessageInbox.h); without one, a
// queue that tests fill. Messages with a notification are also handed to a
// notifier when the app installs one (the desktop's notification service).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace pg {

struct AndroidNotificationParams {
    std::string channelId;
};

struct Notification {
    std::string title;
    std::string body;
    std::optional<AndroidNotificationParams> android;
};

struct PushMessage {
    std::optional<Notification> notification;
    std::string from;  // the sender; may be empty
    std::optional<std::string> link;
    std::vector<std::pair<std::string, std::string>> data;
};

struct MessageReceivedEventArgs {
    const PushMessage& message;
};

struct TokenReceivedEventArgs {
    const std::string& token;
};

// Where messages come from.
class MessageSource {
  public:
    virtual ~MessageSource() = default;
    // At the service step while a handler listens, with the real time in
    // seconds: appends the messages that arrived.
    virtual void Poll(double now, std::vector<PushMessage>& out) = 0;
};

// Messages a test hands in, delivered at the next poll.
class MessageQueue final : public MessageSource {
  public:
    void Push(PushMessage message) { waiting_.push_back(std::move(message)); }
    void Poll(double now, std::vector<PushMessage>& out) override;

  private:
    std::vector<PushMessage> waiting_;
};

// Shows a message's notification outside the game. Must not block.
class MessageNotifier {
  public:
    virtual ~MessageNotifier() = default;
    virtual void Show(const Notification& notification) = 0;
};

class MessagingService : public EngineService {
  public:
    using MessageHandler =
        std::function<void(const MessagingService& sender, const MessageReceivedEventArgs& e)>;
    using TokenHandler =
        std::function<void(const MessagingService& sender, const TokenReceivedEventArgs& e)>;
    using Subscription = std::uint32_t;

    // The token's file beside the device identifier; 64 hex digits.
    static constexpr const char* kTokenFileName = "messaging-token";

    MessagingService();
    ~MessagingService() override;

    Subscription SubscribeMessageReceived(MessageHandler handler);
    void UnsubscribeMessageReceived(Subscription id);
    // Each token handler gets the token once, at the service step after it
    // subscribed.
    Subscription SubscribeTokenReceived(TokenHandler handler);
    void UnsubscribeTokenReceived(Subscription id);
    void SubscribeToTopic(std::string_view topic);
    const std::vector<std::string>& Topics() const { return topics_; }

    void DeliverEvents() override;

    // Back ends put in place of the ones that would be chosen (tests, the app).
    void UseSource(std::unique_ptr<MessageSource> source);
    void UseNotifier(std::unique_ptr<MessageNotifier> notifier);

  private:
    template <class Handler>
    struct Entry {
        Subscription id;
        Handler handler;  // empty once unsubscribed during a delivery
        bool hadToken = false;
    };

    MessageSource& Source();
    const std::string& Token();
    template <class Handler>
    void Unsubscribe(std::vector<Entry<Handler>>& list, Subscription id);
    void Compact();

    std::vector<Entry<MessageHandler>> messageHandlers_;
    std::vector<Entry<TokenHandler>> tokenHandlers_;
    std::vector<std::string> topics_;
    std::unique_ptr<MessageSource> source_;
    std::unique_ptr<MessageNotifier> notifier_;
    std::vector<PushMessage> arrived_;
    std::string token_;
    Subscription nextId_ = 1;
    bool delivering_ = false;
    bool tokenWaiting_ = false;
};

}  // namespace pg
