#pragma once

namespace zntkit {

// A source of translations for the texts that objects show to people.
class KFbxLocalizationProvider {
public:
    virtual ~KFbxLocalizationProvider() = default;

    // Null when there is none. The text lives as long as the provider.
    virtual const char* FindTranslation(const char* key) = 0;
};

}  // namespace zntkit
