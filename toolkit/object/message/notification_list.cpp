/*
 * Collects entries by id and logs each detail filed for them, until End has the derived class
 * write everything out and empties the list. The entry list and the log point into the map, whose
 * nodes stay put while others are added.
 */
#include "toolkit/object/message/notification_list.h"

namespace zntkit {

int KFbxNotificationList::AddEntry(int id, TextView name, TextView description, int level) {
    const auto [position, is_new] = entries_by_id_.try_emplace(id);
    if (!is_new) return id;
    Entry& entry = position->second;
    entry.level = level;
    entry.name = name;
    entry.description = description;
    entries_.push_back(&entry);
    return id;
}

int KFbxNotificationList::AddDetail(int id, TextView detail) {
    const auto found = entries_by_id_.find(id);
    if (id < 0 || found == entries_by_id_.end()) return -1;
    StoredEntry& entry = found->second;
    entry.fresh = false;

    int detail_index = kNoDetail;
    if (!detail.empty() && entry.known_details.emplace(detail).second) {
        detail_index = static_cast<int>(entry.details.size());
        entry.details.emplace_back(detail);
    }
    // Repeats are logged too: filing "a" twice on a new entry gives detail indices 0 and then
    // kNoDetail.
    output_log_.push_back({&entry, detail_index});
    return static_cast<int>(output_log_.size()) - 1;
}

void KFbxNotificationList::Start(TextView log_file_name) {
    log_file_name_ = log_file_name;
    started_ = true;
}

void KFbxNotificationList::End() noexcept {
    if (!started_) return;
    // Must come before the clearing, while the entries and the log still exist; OnEnd runs on an
    // emptied list.
    WriteOut();
    Close();
    output_log_.clear();
    entries_.clear();
    entries_by_id_.clear();
    log_file_name_.Clear();
    end_result_ = OnEnd();
    started_ = false;
}

}  // namespace zntkit
