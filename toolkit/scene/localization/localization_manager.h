#pragma once

#include <map>
#include <memory>
#include <vector>

#include "toolkit/core/critical_section.h"
#include "toolkit/core/sorted_map.h"
#include "toolkit/object/localization_provider.h"
#include "toolkit/scene/localization/xliff_table.h"

namespace zntkit {

// The XLIFF files of one folder that are named "<prefix>-<language>.xlf", each loaded on its first use. Safe
// on any thread; tables last until RemoveAllTables.
class KFbxLocalizationManager : public KFbxLocalizationProvider {
public:
    static constexpr char kExtension[] = "xlf";

    // An empty text is ignored.
    void SetFolder(TextView folder);
    void SetPrefix(TextView prefix);
    KString GetPrefix() const;
    KString BuildFilePath(TextView language) const;

    // Lists the folder's languages and loads the default table, once.
    void Initialize();
    // Those that the folder had files for when it was listed.
    std::vector<KString> GetLanguages() const;
    // Languages match in any letter case. Null when the file doesn't load; the next call tries again.
    const KFbxXliffTable* GetTable(TextView language);
    const KFbxXliffTable* GetDefaultTable();
    // The next use starts afresh.
    void RemoveAllTables();

    // From the default table.
    const char* FindTranslation(const char* key) override;

private:
    void ListLanguages();
    const KFbxXliffTable* LoadTable(TextView language);

    mutable KCriticalSection lock_;
    KString folder_;
    KString prefix_;
    bool scanned_ = false;
    std::map<KString, KString, NameOrder> file_names_;  // by language
    std::map<KString, std::unique_ptr<KFbxXliffTable>, NameOrder> tables_;
    const KFbxXliffTable* default_table_ = nullptr;
};

}  // namespace zntkit
