#include "toolkit/object/event/event.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/lasting_blocks.h"
#include "platform/locks.h"
#include "toolkit/core/lasting.h"

namespace zntkit {

std::uint32_t KFbxEventTypeRegistry::GetTypeId(const char* event_name) {
    constexpr std::uint32_t kFirstId = 2;
    static Lasting<std::mutex> mutex;
    static Lasting<std::map<std::string, std::uint32_t>> ids;

    // The ids of the names are the process's for good.
    const platform::LastingBlocks lasting;
    const std::lock_guard lock(*mutex);
    const std::uint32_t next_id = kFirstId + static_cast<std::uint32_t>(ids->size());
    return ids->try_emplace(event_name ? event_name : "", next_id).first->second;
}

namespace kfbxevents {

struct KFbxEmitter::HandlerList {
    platform::RecursiveMutex mutex;
    std::vector<std::unique_ptr<KFbxEventHandler>> items;
};

KFbxEmitter::KFbxEmitter() = default;

KFbxEmitter::~KFbxEmitter() {
    if (!handlers_) return;
    const std::lock_guard lock(handlers_->mutex);
    for (auto& handler : handlers_->items) {
        handler.reset();
    }
}

void KFbxEmitter::AddHandler(std::unique_ptr<KFbxEventHandler> handler) {
    if (!handler) return;
    if (!handlers_) handlers_ = std::make_unique<HandlerList>();
    const std::lock_guard lock(handlers_->mutex);
    handlers_->items.push_back(std::move(handler));
}

void KFbxEmitter::Emit(const KFbxEventBase& event) const {
    if (!handlers_) return;
    const std::lock_guard lock(handlers_->mutex);
    // By index, since a handler may add another.
    for (std::size_t i = 0; i < handlers_->items.size(); ++i) {
        KFbxEventHandler* handler = handlers_->items[i].get();
        if (handler && handler->GetEventTypeId() == event.GetTypeId()) handler->Handle(event);
    }
}

}  // namespace kfbxevents
}  // namespace zntkit
