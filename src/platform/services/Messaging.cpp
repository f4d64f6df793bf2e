/*
 * Collects push messages and the registration token and hands them to subscribed handlers, all
 * inside DeliverEvents: token handlers first, then the messages polled from the source. Both
 * handler lists draw ids from one counter. During a delivery an unsubscribe only empties its
 * entry, which keeps the indexes of the running loops valid, and Compact removes the empty entries
 * at the end. The source and the token are made on first need and then kept.
 */
#include "platform/services/Messaging.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/KeptRandom.h"
#include "platform/services/MessageInbox.h"

namespace pg {

// Appends to what the caller already holds in out; clearing afterwards drops the moved-from
// messages, so each one is delivered once.
void MessageQueue::Poll(double /*now*/, std::vector<PushMessage>& out) {
    for (PushMessage& m : waiting_) out.push_back(std::move(m));
    waiting_.clear();
}

MessagingService::MessagingService() = default;
MessagingService::~MessagingService() = default;

MessagingService::Subscription MessagingService::SubscribeMessageReceived(MessageHandler handler) {
    // The counter is shared with the token handlers, so an id from one list matches nothing in the
    // other and a mixed-up unsubscribe has no effect.
    messageHandlers_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

MessagingService::Subscription MessagingService::SubscribeTokenReceived(TokenHandler handler) {
    tokenHandlers_.push_back({nextId_, std::move(handler)});
    tokenWaiting_ = true;
    return nextId_++;
}

template <class Handler>
void MessagingService::Unsubscribe(std::vector<Entry<Handler>>& list, Subscription id) {
    for (auto& e : list)
        if (e.id == id) e.handler = nullptr;
    // Mid-delivery the loop still walks the list; it is compacted after.
    if (!delivering_) Compact();
}

void MessagingService::UnsubscribeMessageReceived(Subscription id) {
    Unsubscribe(messageHandlers_, id);
}

void MessagingService::UnsubscribeTokenReceived(Subscription id) {
    Unsubscribe(tokenHandlers_, id);
}

void MessagingService::Compact() {
    std::erase_if(messageHandlers_, [](const auto& e) { return !e.handler; });
    std::erase_if(tokenHandlers_, [](const auto& e) { return !e.handler; });
}

void MessagingService::SubscribeToTopic(std::string_view topic) {
    if (std::find(topics_.begin(), topics_.end(), topic) != topics_.end()) return;
    topics_.emplace_back(topic);
    DeviceLog().debug("push: subscribed to the topic {}", EscapeForLog(topic));
}

void MessagingService::UseSource(std::unique_ptr<MessageSource> source) {
    source_ = std::move(source);
}

void MessagingService::UseNotifier(std::unique_ptr<MessageNotifier> notifier) {
    notifier_ = std::move(notifier);
}

// The choice is made at the first poll, not at construction, so UseSource can come first and the
// save folder is not asked for until a handler listens.
MessageSource& MessagingService::Source() {
    if (!source_) {
        const std::string folder = Application::SaveFolder();
        if (folder.empty()) {
            source_ = std::make_unique<MessageQueue>();
        } else {
            source_ = std::make_unique<MessageInbox>(folder + "/" + MessageInbox::kFolderName);
        }
    }
    return *source_;
}

const std::string& MessagingService::Token() {
    // Made on the first launch, kept beside the device identifier after.
    if (token_.empty())
        token_ = KeptRandomHex(Application::SaveFolder(), kTokenFileName, 64, "messaging token");
    return token_;
}

void MessagingService::DeliverEvents() {
    // Indexes, not iterators: a handler may subscribe another.
    delivering_ = true;
    if (tokenWaiting_) {
        // Cleared before the loop, so a handler that subscribes during it can set the flag again.
        // The size is read on each turn, so that newcomer is served in this same pass; hadToken
        // keeps the next pass from repeating it.
        tokenWaiting_ = false;
        for (size_t i = 0; i < tokenHandlers_.size(); ++i) {
            if (tokenHandlers_[i].hadToken || !tokenHandlers_[i].handler) continue;
            tokenHandlers_[i].hadToken = true;
            // A copy: the call may unsubscribe the handler that runs.
            const TokenHandler handler = tokenHandlers_[i].handler;
            handler(*this, TokenReceivedEventArgs{Token()});
        }
    }
    // Tested after the token handlers have run, so a message handler subscribed by one of them
    // already counts. With no listener the source is not polled and messages stay there.
    const bool listening = std::any_of(messageHandlers_.begin(), messageHandlers_.end(),
                                       [](const auto& e) { return bool(e.handler); });
    if (listening) {
        arrived_.clear();
        Source().Poll(Engine::Current().time.unscaledTime, arrived_);
        for (const PushMessage& message : arrived_) {
            if (notifier_ && message.notification) notifier_->Show(*message.notification);
            // Taken anew for each message: a third handler added while the first message goes out
            // misses that one but gets the second.
            const size_t n = messageHandlers_.size();  // not those it adds meanwhile
            for (size_t i = 0; i < n; ++i) {
                if (!messageHandlers_[i].handler) continue;
                const MessageHandler handler = messageHandlers_[i].handler;
                handler(*this, MessageReceivedEventArgs{message});
            }
        }
        arrived_.clear();
    }
    delivering_ = false;
    Compact();
}

}  // namespace pg
