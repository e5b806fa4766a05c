/*
 * Finds translation files by prefix and language, loads them on demand and keeps the tables for
 * later calls. Initialize lists the folder and loads the default table once; GetTable and
 * GetDefaultTable run it first, and RemoveAllTables undoes it. Methods that hold the lock call
 * others that take it again, so the lock must be recursive.
 */
#include "toolkit/scene/localization/localization_manager.h"

#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"

namespace zntkit {

void KFbxLocalizationManager::SetFolder(TextView folder) {
    const ScopedLock lock(lock_);
    // Tables already loaded stay in use until RemoveAllTables, whatever folder is set here.
    if (!folder.empty()) folder_ = folder;
}

void KFbxLocalizationManager::SetPrefix(TextView prefix) {
    const ScopedLock lock(lock_);
    if (!prefix.empty()) prefix_ = prefix;
}

KString KFbxLocalizationManager::GetPrefix() const {
    const ScopedLock lock(lock_);
    return prefix_;
}

KString KFbxLocalizationManager::BuildFilePath(TextView language) const {
    const ScopedLock lock(lock_);
    return KFbxJoinAndCleanPath(folder_, prefix_ + '-' + language + '.' + kExtension);
}

void KFbxLocalizationManager::Initialize() {
    const ScopedLock lock(lock_);
    if (scanned_) return;
    if (!prefix_.IsEmpty()) ListLanguages();
    // A failed load leaves null here until RemoveAllTables, as scanned_ is set either way.
    default_table_ = LoadTable(kDefaultLanguage);
    scanned_ = true;
}

void KFbxLocalizationManager::ListLanguages() {
    KFbxDirectoryIterator entry;
    if (!entry.Open(folder_.IsEmpty() ? "./" : folder_.CStr())) return;
    // Skips the prefix and the dash: with prefix "app" this is 4, so the stem "app-de" gives "de",
    // while "app-" is too short to name a language.
    const std::size_t language_start = prefix_.View().size() + 1;
    do {
        const KString stem = KFbxExtractFileName(entry.GetFileName(), false);
        if (entry.IsDirectory() || entry.GetExtension() != kExtension) continue;
        if (stem.View().size() <= language_start ||
            !ascii::EqualsNoCase(stem.Left(language_start - 1), prefix_))
            continue;
        // When two names differ just in the language's letter case, the first one listed stays.
        file_names_.try_emplace(stem.Mid(language_start), entry.GetFileName());
    } while (entry.Next());
}

// Doesn't start the listing itself, so the result is empty before Initialize has run.
std::vector<KString> KFbxLocalizationManager::GetLanguages() const {
    const ScopedLock lock(lock_);
    std::vector<KString> languages;
    for (const auto& [language, file_name] : file_names_) {
        languages.push_back(language);
    }
    return languages;
}

const KFbxXliffTable* KFbxLocalizationManager::GetTable(TextView language) {
    if (language.empty()) return nullptr;
    const ScopedLock lock(lock_);
    Initialize();
    return LoadTable(language);
}

const KFbxXliffTable* KFbxLocalizationManager::LoadTable(TextView language) {
    if (const auto loaded = tables_.find(language); loaded != tables_.end()) return loaded->second.get();
    std::unique_ptr<KFbxXliffTable> table = KFbxXliffTable::Load(language, BuildFilePath(language));
    // Some file systems tell letter cases apart; the listing doesn't.
    if (const auto listed = file_names_.find(language); !table && listed != file_names_.end()) {
        table = KFbxXliffTable::Load(language, KFbxJoinAndCleanPath(folder_, listed->second));
    }
    return table ? tables_.emplace(language, std::move(table)).first->second.get() : nullptr;
}

const KFbxXliffTable* KFbxLocalizationManager::GetDefaultTable() {
    const ScopedLock lock(lock_);
    Initialize();
    return default_table_;
}

void KFbxLocalizationManager::RemoveAllTables() {
    const ScopedLock lock(lock_);
    // This points into tables_, so it must not outlive the clearing below.
    default_table_ = nullptr;
    tables_.clear();
    file_names_.clear();
    scanned_ = false;
}

const char* KFbxLocalizationManager::FindTranslation(const char* key) {
    const KFbxXliffTable* table = GetDefaultTable();
    // The text belongs to the table, so the pointer is good until RemoveAllTables.
    return table ? table->Find(key) : nullptr;
}

}  // namespace zntkit
