#include "toolkit/core/name.h"

namespace zntkit {

KName& KName::operator=(const KName& other) {
    initial_name_ = other.initial_name_;
    current_name_ = other.current_name_;
    return *this;
}

void KName::SetName(TextView name) {
    initial_name_ = name;
    current_name_ = initial_name_;
}

std::vector<KString> KName::GetNameSpaceArray(char separator) const {
    std::vector<KString> components;
    std::string_view rest = name_space_.CStr();
    if (rest.empty()) return components;
    for (std::size_t cut = rest.rfind(separator); cut != rest.npos; cut = rest.rfind(separator)) {
        components.emplace_back(rest.substr(cut + 1));
        rest = rest.substr(0, cut);
    }
    components.emplace_back(rest);
    return components;
}

}  // namespace zntkit
