#pragma once

#include <map>
#include <set>
#include <span>
#include <vector>

#include "toolkit/core/string.h"

namespace zntkit {

// What readers have to tell the user: named entries with detail texts. A derived class starts the list and
// writes it out.
class KFbxNotificationList {
public:
    static constexpr int kNoDetail = -1;

    struct Entry {
        int level = 0;
        KString name;
        KString description;
        std::vector<KString> details;
        bool fresh = true;  // nothing was filed for it yet
    };

    // One call of AddDetail.
    struct Record {
        const Entry* entry;
        int detail_index;  // kNoDetail for an empty or repeated text
    };

    virtual ~KFbxNotificationList() = default;

    // An id that is taken keeps its entry. Answers the id.
    int AddEntry(int id, TextView name, TextView description, int level);
    // The record's index in the output log; -1 for a negative id or one without an entry.
    int AddDetail(int id, TextView detail);
    // Writes a started list out and empties it.
    void End() noexcept;

    std::span<const Entry* const> GetEntries() const { return entries_; }
    std::span<const Record> GetOutputLog() const { return output_log_; }
    const KString& GetLogFileName() const { return log_file_name_; }
    bool GetEndResult() const { return end_result_; }

protected:
    void Start(TextView log_file_name);

    virtual void WriteOut() noexcept = 0;
    virtual void Close() noexcept = 0;
    virtual bool OnEnd() noexcept = 0;

private:
    struct StoredEntry : Entry {
        std::set<KString> known_details;
    };

    std::map<int, StoredEntry> entries_by_id_;
    std::vector<const Entry*> entries_;
    std::vector<Record> output_log_;
    KString log_file_name_;
    bool started_ = false;
    bool end_result_ = false;
};

}  // namespace zntkit
