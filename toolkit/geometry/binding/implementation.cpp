/*
 * Sets up the properties of an implementation and answers the two questions that its operators ask
 * while they are evaluated: where the constants are, and which operator has a given target name.
 * The answers come from the property tree and from the connected sources, so nothing is cached
 * here and changes show at once.
 */
#include "toolkit/geometry/binding/implementation.h"

#include "toolkit/geometry/binding/binding_operator.h"
#include "toolkit/object/plain_copy.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr char kConstantsName[] = "Constants";

}  // namespace

bool KFbxImplementation::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(ShaderLanguage, "ShaderLanguage", DataType::kString, shading_language::kMentalRay);
    setup.Declare(ShaderLanguageVersion, "ShaderLanguageVersion", DataType::kString, "");
    setup.Declare(RenderAPI, "RenderAPI", DataType::kString, render_api::kMentalRay);
    setup.Declare(RenderAPIVersion, "RenderAPIVersion", DataType::kString, "");
    setup.Declare(RootBindingName, "RootBindingName", DataType::kString, "");
    // This compound has no member to reach it by; GetConstants finds it by the same name, so the
    // two must go on sharing kConstantsName.
    setup.Declare(kConstantsName, DataType::kCompound);
    return true;
}

KFbxObject* KFbxImplementation::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, PlainCopyOf(*this, type));
}

KFbxImplementation& KFbxImplementation::Copy(const KFbxImplementation& other) {
    if (&other == this) return *this;
    CopyBase(other);
    CopyPropertiesFrom(other);
    return *this;
}

KFbxPropertyHandle KFbxImplementation::GetConstants() const {
    return RootProperty.FindChild(kConstantsName);
}

KFbxBindingOperator* KFbxImplementation::GetOperator(TextView target_name) const {
    // Binding tables are sources too, but the typed listing passes them over. Target names aren't
    // checked for duplicates.
    for (KFbxBindingOperator* candidate : Sources<KFbxBindingOperator>()) {
        if (candidate->TargetName.Get() == target_name) return candidate;
    }
    return nullptr;
}

}  // namespace zntkit
