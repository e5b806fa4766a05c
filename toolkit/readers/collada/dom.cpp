/*
 * Small readers over the XML elements of a Collada document: they split references, parse numbers
 * out of attributes or text, and pick child elements by name or profile. They keep no state and
 * report nothing.
 */
#include "toolkit/readers/collada/dom.h"

#include <algorithm>

#include "toolkit/readers/collada/scanners.h"

namespace zntkit::collada {

// Without a "#" the fragment is empty. "a.dae#Cube" gives the fragment "Cube", and "url" keeps the
// whole text.
DaeUrl DaeGetUrl(XmlNode element) {
    const std::string_view url = element.AttributeOr("url");
    const std::size_t mark = url.find('#');
    return {url, mark == url.npos ? "" : url.substr(mark + 1)};
}

std::string_view DaeGetReferencedId(std::string_view reference) {
    // substr(1) would throw on an empty text.
    return reference.empty() ? reference : reference.substr(1);
}

int DaeGetInt(XmlNode element, std::string_view attribute) {
    std::string_view text = element.AttributeOr(attribute);
    return DaeParseInt(text);
}

int DaeGetOffset(XmlNode input) {
    return DaeGetInt(input, "offset");
}

double DaeGetNumber(XmlNode element) {
    std::string_view text = element.Text();
    return DaeParseDouble(text);
}

KFbxVector4 DaeGetPoint(XmlNode element) {
    // DaeParsePoint moves the view past what it reads, so it gets a local one.
    std::string_view text = element.Text();
    return DaeParsePoint(text);
}

bool IsInstanceElement(std::string_view name) {
    return IsOneOf(
        name, {"instance", "instance_geometry", "instance_camera", "instance_light", "instance_controller"});
}

XmlNode DaeFindChildByNames(XmlNode parent, std::initializer_list<std::string_view> names) {
    for (const XmlNode child : parent.Children()) {
        if (IsOneOf(child.Name(), names)) return child;
    }
    return {};
}

XmlNode DaeFindTechnique(XmlNode parent) {
    return parent.Child("technique");
}

XmlNode DaeFindTechniqueCommon(XmlNode parent) {
    return parent.Child("technique_common");
}

// Compares the profile exactly, case included, and the first match wins.
XmlNode DaeFindTechniqueByProfile(XmlNode parent, std::string_view profile) {
    for (const XmlNode technique : parent.Children("technique")) {
        if (technique.AttributeOr("profile") == profile) return technique;
    }
    return {};
}

}  // namespace zntkit::collada
