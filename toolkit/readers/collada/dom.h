// What Collada adds to plain XML: references, techniques and values. What is missing gives no element, an
// empty text or 0; callers report it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "toolkit/core/ascii.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/core/xml.h"

namespace zntkit::collada {

using ascii::IsOneOf;

// The profile of the one set of vendor parameters that is understood.
inline constexpr std::string_view kVendorProfile = "MAYA";

struct DaeUrl {
    std::string_view url;
    std::string_view fragment;  // what follows the first "#"
};

DaeUrl DaeGetUrl(XmlNode element);
// The id that a reference within the document names: all but its first character, the "#".
std::string_view DaeGetReferencedId(std::string_view reference);

// An attribute, as DaeParseInt reads it.
int DaeGetInt(XmlNode element, std::string_view attribute);
int DaeGetOffset(XmlNode input);
// The first number, or three, of an element's text.
double DaeGetNumber(XmlNode element);
KFbxVector4 DaeGetPoint(XmlNode element);

// Whether an element of that name gives its node a mesh, a camera or a light.
bool IsInstanceElement(std::string_view name);

XmlNode DaeFindChildByNames(XmlNode parent, std::initializer_list<std::string_view> names);
XmlNode DaeFindTechnique(XmlNode parent);
XmlNode DaeFindTechniqueCommon(XmlNode parent);
XmlNode DaeFindTechniqueByProfile(XmlNode parent, std::string_view profile);

}  // namespace zntkit::collada
