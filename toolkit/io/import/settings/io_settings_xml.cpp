// The XML form of the settings: one element to a property, with everything in its attributes.
#include <algorithm>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/time.h"
#include "toolkit/core/xml.h"
#include "toolkit/io/import/settings/io_settings.h"

namespace zntkit {
namespace {

using Labels = decltype(KFbxIOSettingsPropertyInfo::labels);

// Indexed by Language, so the order must follow that enum. The size is fixed by kLanguageCount: a
// language added there without a name here would compile and leave a null pointer at the end.
constexpr const char* kLabelAttributes[KFbxIOSettingsPropertyInfo::kLanguageCount] = {
    "lbENU", "lbDEU", "lbFRA", "lbJPN", "lbKOR", "lbCHS"};
constexpr char kType[] = "dt";
constexpr char kValue[] = "v";
constexpr char kMinimum[] = "min";
constexpr char kMaximum[] = "max";
constexpr char kSelectedItem[] = "enumSelected";

bool Always(const KFbxPropertyHandle&) {
    return true;
}

bool IsBool(const KFbxPropertyHandle& property) {
    return property.GetDataType() == DataType::kBool;
}

bool IsGroup(const KFbxPropertyHandle& property) {
    return property.GetFlag(SettingFlag::kGroup);
}

bool CanExpand(const KFbxPropertyHandle& property) {
    return property.GetFlag(SettingFlag::kGroup | SettingFlag::kBoolGroup);
}

// The predicate limits only what is written. ReadChildren ignores it and applies whichever of
// these attributes an element has.
constexpr struct {
    const char* name;
    PropertyFlags flag;
    bool (*is_written_for)(const KFbxPropertyHandle&);
} kFlagAttributes[] = {
    {"UIH", PropertyFlag::kHidden, Always},     {"UID", SettingFlag::kDisabled, Always},
    {"UIG", SettingFlag::kGroup, Always},       {"UIBG", SettingFlag::kBoolGroup, IsBool},
    {"UIX", SettingFlag::kExpanded, CanExpand}, {"UIP", SettingFlag::kPanel, IsGroup},
};

KString ItemAttribute(int index) {
    return KString("enumItem_") + index;
}

const char* BitText(bool value) {
    return value ? "1" : "0";
}

// Stricter than XML in that a colon is refused, and looser in that bytes from 0x80 up pass
// anywhere, which lets UTF-8 names through. "Studio_3ds" passes; "3D Studio" fails at its leading
// digit and would fail at the space too.
bool IsElementName(std::string_view name) {
    const auto starts = [](char c) {
        // The cast makes bytes from 0x80 up negative whether or not plain char is signed on the
        // platform.
        return ascii::IsLetter(c) || c == '_' || static_cast<signed char>(c) < 0;
    };
    const auto continues = [&](char c) { return starts(c) || ascii::IsDigit(c) || c == '-' || c == '.'; };
    return !name.empty() && starts(name.front()) && std::all_of(name.begin(), name.end(), continues);
}

// Value and limits all pass through double, so one function serves integers and floating-point
// numbers, and only the formatter differs. A limit that isn't set gets no attribute, and the
// reader then leaves that limit alone.
void WriteNumber(XmlNode element, const KFbxPropertyHandle& property, std::string (*format)(double)) {
    element.SetAttribute(kValue, format(property.Get<double>()));
    if (property.HasMinLimit()) element.SetAttribute(kMinimum, format(property.GetMinLimit()));
    if (property.HasMaxLimit()) element.SetAttribute(kMaximum, format(property.GetMaxLimit()));
}

void WriteEnum(XmlNode element, const KFbxPropertyHandle& property) {
    // A negative index selects nothing, so neither the text nor the number is written.
    if (const int selected = property.Get<int>(); selected >= 0) {
        // An index beyond the items gives a null text, which is written as an empty one.
        const char* text = property.GetEnumValue(selected);
        element.SetAttribute(kSelectedItem, text ? text : "");
        // The number backs up the text: ReadEnum falls back on it when no item bears the selected
        // text.
        element.SetAttribute(kValue, KString(selected));
    }
    // Numbering runs from 0 without gaps, as enumItem_0, enumItem_1 and so on, because ReadEnum
    // stops at the first number that is missing.
    for (int item = 0; item < property.GetEnumCount(); ++item) {
        element.SetAttribute(ItemAttribute(item), property.GetEnumValue(item));
    }
}

void WriteValue(XmlNode element, const KFbxPropertyHandle& property) {
    const KFbxTypeHandle type = property.GetDataType();
    // The type name is written even for types that no branch below handles. Such an element has no
    // value attribute, so reading it leaves the property's value as it was.
    element.SetAttribute(kType, type.GetName());
    if (type == DataType::kBool) {
        element.SetAttribute(kValue, BitText(property.Get<bool>()));
    } else if (type == DataType::kInteger) {
        // Limits come as doubles even for an integer property, so they are brought to int before
        // being formatted.
        WriteNumber(element, property,
                    [](double value) { return FormatInteger(SaturatingCast<int>(value)); });
    } else if (type == DataType::kNumber) {
        WriteNumber(element, property, [](double value) { return FormatGeneral(value); });
    } else if (type == DataType::kTime) {
        // ParseTimecode must use the same mode and format. Both rely on the global time mode, so a
        // file read under another mode can yield a different time.
        element.SetAttribute(
            kValue, property.Get<KTime>().GetTimeString(KTimeDetail::kResidualMark, KTimeMode::kGlobal,
                                                        KTimeFormat::kTimecode));
    } else if (type == DataType::kString || type == DataType::kWarning) {
        // ReadType doesn't list the warning type, so a warning is read back as a string.
        element.SetAttribute(kValue, property.Get<KString>());
    } else if (type == DataType::kEnum) {
        WriteEnum(element, property);
    }
}

// Writes a property and then, depth first, its children. A false from any depth ends the whole
// walk and leaves a partial document in memory, which WriteXmlFile then doesn't save.
bool WriteTree(XmlNode element, const KFbxPropertyHandle& property, KFbxIOSettings& settings) {
    for (const auto& [name, flag, is_written_for] : kFlagAttributes) {
        if (is_written_for(property)) element.SetAttribute(name, BitText(property.GetFlag(flag)));
    }
    // The lookup may create the record, which is why the settings aren't const here. A property
    // whose labels were never touched gets its own label as the English one.
    const Labels& labels = settings.GetPropertyInfo(property).labels;
    for (std::size_t language = 0; language < labels.size(); ++language) {
        element.SetAttribute(kLabelAttributes[language], labels[language]);
    }
    if (!IsGroup(property)) WriteValue(element, property);

    for (KFbxPropertyHandle child = property.GetChild(); child.IsValid(); child = child.GetSibling()) {
        // This skips the whole branch, including savable properties below it. It comes before the
        // name test, so a property that isn't saved may have a name that XML can't hold.
        if (child.GetFlag(PropertyFlag::kNotSavable)) continue;
        if (!IsElementName(child.GetName())) return false;
        if (!WriteTree(element.AddChild(child.GetName()), child, settings)) return false;
    }
    return true;
}

// A type that isn't among those of settings counts as text.
DataType ReadType(XmlNode element) {
    for (const DataType type :
         {DataType::kBool, DataType::kNumber, DataType::kEnum, DataType::kInteger, DataType::kTime,
          DataType::kPresets, DataType::kStatistics, DataType::kUnits}) {
        // Compares with the same type names that WriteValue puts into the file.
        if (element.AttributeOr(kType) == KFbxTypeHandle(type).GetName()) return type;
    }
    return DataType::kString;
}

// The parser decides the number type, so an integer setting is set from an int and a
// floating-point one from a double.
template <class Number>
void ReadNumber(XmlNode element, const KFbxPropertyHandle& property, Number (*parse)(std::string_view)) {
    property.Set(parse(element.AttributeOr(kValue)));
    if (const auto minimum = element.Attribute(kMinimum)) property.SetMinLimit(parse(*minimum));
    if (const auto maximum = element.Attribute(kMaximum)) property.SetMaxLimit(parse(*maximum));
}

// Gives the index of the first item that satisfies the predicate, or nothing when none does.
template <class Matches>
std::optional<int> FindItem(const KFbxPropertyHandle& property, Matches matches) {
    for (int item = 0; item < property.GetEnumCount(); ++item) {
        if (matches(property.GetEnumValue(item))) return item;
    }
    return std::nullopt;
}

// Merges the file's items into the property's and removes none, so an item's index in the file may
// differ from its index here. With items A and B here, and B and C in the file with C selected as
// number 1, B is found, C is added, and the selection goes to C's new index rather than to 1,
// which is B.
void ReadEnum(XmlNode element, const KFbxPropertyHandle& property) {
    for (int index = 0; const auto text = element.Attribute(ItemAttribute(index)); ++index) {
        if (FindItem(property, [&](std::string_view item) { return ascii::EqualsNoCase(item, *text); }))
            continue;
        property.AddEnumValue(KString(*text).CStr());
    }
    const std::optional<std::string_view> selected = element.Attribute(kSelectedItem);
    // A missing attribute equals no item, so a file without the selected text goes by its number.
    const std::optional<int> named =
        FindItem(property, [&](std::string_view item) { return selected == item; });
    property.Set(named.value_or(LeadingInt(element.AttributeOr(kValue))));
}

KTime ParseTimecode(std::string_view text) {
    KTime time;
    time.SetTimeString(text, KTimeMode::kGlobal, KTimeFormat::kTimecode);
    return time;
}

void ReadValue(XmlNode element, const KFbxPropertyHandle& property) {
    const std::optional<std::string_view> text = element.Attribute(kValue);
    // Without a value the type, limits and enum items are ignored as well. Groups end here, since
    // they are written with none of these.
    if (!text) return;
    // The type comes from the file, not from the property, and decides how the text is parsed.
    switch (ReadType(element)) {
        case DataType::kString: property.Set(KString(*text)); break;
        // Only the exact text "1" is true; "true" or "01" counts as false.
        case DataType::kBool: property.Set(*text == BitText(true)); break;
        case DataType::kInteger: ReadNumber(element, property, LeadingInt); break;
        case DataType::kNumber: ReadNumber(element, property, LeadingDouble); break;
        case DataType::kTime: property.Set(ParseTimecode(*text)); break;
        case DataType::kEnum: ReadEnum(element, property); break;
        // Presets, statistics and units are recognised by ReadType so that they end up here, with
        // the value left alone, instead of being set as text.
        default: break;
    }
}

void ReadLabels(XmlNode element, Labels& labels) {
    for (std::size_t language = 0; language < labels.size(); ++language) {
        // A language that the element lacks keeps the label it has.
        if (const auto label = element.Attribute(kLabelAttributes[language])) labels[language] = *label;
    }
}

// The parser's limit on nesting bounds the recursion.
void ReadChildren(XmlNode parent_element, const KFbxPropertyHandle& parent, KFbxIOSettings& settings) {
    for (const XmlNode element : parent_element.Children()) {
        const KFbxPropertyHandle property = parent.FindChild(KString(element.Name()).CStr());
        // An element that matches no child is passed over with everything below it.
        if (!property.IsValid()) continue;
        ReadLabels(element, settings.GetPropertyInfo(property).labels);
        for (const auto& attribute : kFlagAttributes) {
            if (const auto text = element.Attribute(attribute.name))
                property.ModifyFlag(attribute.flag, *text == BitText(true));
        }
        ReadValue(element, property);
        ReadChildren(element, property, settings);
    }
}

}  // namespace

bool KFbxIOSettings::ReadXmlFile(TextView file_name) {
    const XmlDocument document = XmlDocument::Load(file_name);
    const XmlNode root = document.Root();
    if (!root) return false;
    // The root element's name serves as a path. "IOSRoot" leads to the root property, while
    // another name is looked up below it, so a file may hold a single branch. If nothing matches,
    // the result is still true and nothing changes. Only labels are read for the top property
    // itself; its flags and value stay.
    if (const KFbxPropertyHandle top = GetProperty(KString(root.Name()).CStr()); top.IsValid()) {
        ReadLabels(root, GetPropertyInfo(top).labels);
        ReadChildren(root, top, *this);
    }
    return true;
}

bool KFbxIOSettings::WriteXmlFile(TextView file_name) {
    const XmlDocument document = XmlDocument::Create(kRootName);
    // Save runs only after the whole tree was built, which keeps an existing file intact when a
    // name is refused.
    return WriteTree(document.Root(), RootProperty, *this) && document.Save(file_name);
}

}  // namespace zntkit
