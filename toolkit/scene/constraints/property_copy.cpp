/*
 * Walks the direct children of the copy's root property and pulls values and source connections
 * across by name.
 */
#include "toolkit/scene/constraints/property_copy.h"

#include "toolkit/object/object.h"

namespace zntkit {

void CopyValuesAndSources(KFbxObject& copy, const KFbxObject& original) {
    for (auto property = copy.RootProperty.GetChild(); property.IsValid(); property = property.GetSibling()) {
        const KFbxPropertyHandle namesake = original.RootProperty.FindChild(property.GetName());
        property.CopyValue(namesake);
        for (const KFbxObject* source : SourcesOf<KFbxObject>(namesake)) {
            // Connects to the very same source object, not to a duplicate.
            property.ConnectSrcObject(source);
        }
    }
}

}  // namespace zntkit
