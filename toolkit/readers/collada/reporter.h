#pragma once

#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit {
class KFbxManager;
}

namespace zntkit::collada {

// Passes messages to the manager's notification list, or drops them when it has none. A message is given in
// pieces: texts, characters and ints.
class Reporter {
public:
    // The entries of the list. The first is the application's to add.
    static constexpr int kGeneralEntry = 6;
    static constexpr int kMissingMaterialEntry = 7;

    explicit Reporter(KFbxManager& manager) : manager_(manager) {}

    // Answers false, for the caller to pass on.
    bool AddError(const auto&... pieces) {
        Add(Join("ERROR: ", pieces...));
        return false;
    }
    void AddWarning(const auto&... pieces) { Add(Join("Warning: ", pieces...)); }
    void AddWarningOnce(std::string_view key, const auto&... pieces) {
        if (reported_.emplace(key).second) AddWarning(pieces...);
    }

    // Errors that several kinds of element share.
    bool AddUnreadableSource(std::string_view source) {
        return AddError("reading array in <source>: ", source);
    }
    bool AddUnknownStructure(std::string_view name) { return AddError("structure ", name, " unknown"); }

    void AddMissingMaterial(std::string_view symbol, std::string_view node_name);

private:
    static KString Join(const auto&... pieces) {
        KString text;
        ((text += pieces), ...);
        return text;
    }
    void Add(const KString& text);

    KFbxManager& manager_;
    HookSet<HookString, KeyedTextHash, std::equal_to<>> reported_;
};

}  // namespace zntkit::collada
