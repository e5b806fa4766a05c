#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit {

// The language that texts are written in, and the only one that libraries translate into.
inline constexpr char kDefaultLanguage[] = "en";

// The translations into one language. Each text is stored once, and lasts as long as the table.
class KFbxXliffTable {
public:
    explicit KFbxXliffTable(TextView language) : language_(language) {}
    KFbxXliffTable(const KFbxXliffTable&) = delete;
    KFbxXliffTable& operator=(const KFbxXliffTable&) = delete;

    // Null when the file is missing or isn't XML.
    static std::unique_ptr<KFbxXliffTable> Load(TextView language, TextView path);
    bool ReadFile(TextView path);

    // The key is the id, or the source when the id is empty; a later entry replaces an earlier one. False for
    // a null target.
    bool AddEntry(TextView id, TextView source, TextView target);
    // Null when there is no such key.
    const char* Find(TextView key) const;
    const KString& GetLanguage() const { return language_; }

private:
    const std::string& Intern(std::string_view text) { return *strings_.emplace(text).first; }

    KString language_;
    HookSet<std::string> strings_;
    HookMap<std::string_view, const char*> targets_;
};

// A null table has no strings.
bool KFbxLocalizationHasString(const KFbxXliffTable* table, const char* key);
// The translation; else the default, or the key when that is null.
const char* KFbxLocalizationGetString(const KFbxXliffTable* table, const char* key,
                                      const char* default_text = nullptr);

}  // namespace zntkit
