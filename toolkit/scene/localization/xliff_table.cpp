/*
 * Turns an XLIFF document into a lookup from key to translation. ReadFile walks the elements in
 * document order with a UnitCollector, which remembers the latest id and source and adds an entry
 * when it meets a target. The table keeps its own copies of the texts, so the document can go once
 * the walk ends.
 */
#include "toolkit/scene/localization/xliff_table.h"

#include "toolkit/core/ascii.h"
#include "toolkit/core/xml.h"

namespace zntkit {
namespace {

// The parser's limit on nesting bounds the recursion.
template <class Visitor>
void KFbxXmlWalkElements(XmlNode element, Visitor& visitor) {
    // A refusal skips what lies below this element; its siblings are still visited.
    if (!visitor(element)) return;
    for (const XmlNode child : element.Children()) {
        KFbxXmlWalkElements(child, visitor);
    }
}

// An absent or empty attribute stands for any language.
bool Allows(XmlNode element, std::string_view attribute, std::string_view language) {
    const std::string_view named = element.AttributeOr(attribute);
    return named.empty() || ascii::EqualsNoCase(named, language);
}

class UnitCollector {
public:
    explicit UnitCollector(KFbxXliffTable& table) : table_(table) {}

    // Whether to look inside the element.
    bool operator()(XmlNode element) {
        const auto is = [&](std::string_view name) { return ascii::EqualsNoCase(element.Name(), name); };
        if (is("file")) {
            // In a table for "de", a file from "EN" without a target language is entered, one with
            // target "fr" is skipped, and so is one that names no source language.
            return ascii::EqualsNoCase(element.AttributeOr("source-language"), kDefaultLanguage) &&
                   Allows(element, "target-language", table_.GetLanguage());
        }
        if (is("trans-unit")) {
            id_ = element.AttributeOr("id");
        } else if (is("source")) {
            if (!Allows(element, "lang", kDefaultLanguage)) {
                // Forgets the text, so that a target without an id can't be filed under a source
                // in another language.
                source_ = {};
            } else if (!element.Text().empty()) {
                source_ = element.Text();
            }
        } else if (is("target") && !(id_.empty() && source_.empty())) {
            if (!Allows(element, "lang", table_.GetLanguage())) return false;
            if (!element.Text().empty()) table_.AddEntry(id_, source_, element.Text());
        }
        return true;
    }

private:
    KFbxXliffTable& table_;
    std::string_view id_;
    std::string_view source_;
};

}  // namespace

std::unique_ptr<KFbxXliffTable> KFbxXliffTable::Load(TextView language, TextView path) {
    auto table = std::make_unique<KFbxXliffTable>(language);
    if (!table->ReadFile(path)) table.reset();
    return table;
}

bool KFbxXliffTable::ReadFile(TextView path) {
    const XmlDocument document = XmlDocument::Load(path);
    if (!document) return false;
    UnitCollector collector(*this);
    KFbxXmlWalkElements(document.Root(), collector);
    return true;
}

bool KFbxXliffTable::AddEntry(TextView id, TextView source, TextView target) {
    if (target.IsNull()) return false;
    const std::string_view key = id.empty() ? source : id;
    // The map stores a view of the key and a bare pointer to the target, so both must refer to
    // interned strings, not to the caller's. With neither id nor source nothing is stored, yet the
    // call succeeds.
    if (!key.empty()) targets_.insert_or_assign(Intern(key), Intern(target).c_str());
    return true;
}

const char* KFbxXliffTable::Find(TextView key) const {
    const auto found = targets_.find(key);
    return found != targets_.end() ? found->second : nullptr;
}

bool KFbxLocalizationHasString(const KFbxXliffTable* table, const char* key) {
    return table && table->Find(key);
}

const char* KFbxLocalizationGetString(const KFbxXliffTable* table, const char* key,
                                      const char* default_text) {
    // An empty translation still counts as found, and wins over the default.
    if (const char* translation = table ? table->Find(key) : nullptr) return translation;
    return default_text ? default_text : key;
}

}  // namespace zntkit
