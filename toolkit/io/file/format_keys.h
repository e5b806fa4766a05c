// The keys with which binary FBX files are signed and their passwords scrambled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/io/file/file_header_info.h"

namespace zntkit {

using KFbxCode = std::array<std::uint8_t, 16>;

struct KFbxFormatKeys {
    // Those of the ZNT_FBX_* build settings.
    static const KFbxFormatKeys& BuiltIn();

    bool has_identity = false;  // without one, every footer code passes
    KFbxCode identity{};
    KFbxCode footer_key{};
    std::uint8_t footer_seed = 0;
    std::array<std::uint8_t, 5> password_key{};
    std::uint8_t password_seed = 0;
};

// Ties a section's "FileId" to its footer through its creation time.
class KFbxFooterCode {
public:
    KFbxFooterCode(const KFbxFormatKeys& keys, const KFbxCreationTime& time);

    KFbxCode GetFileId() const;
    KFbxCode GetFooterCode(const KFbxCode& file_id) const;
    bool Verify(const KFbxCode& file_id, const KFbxCode& footer_code) const;

private:
    KFbxCode Scramble(KFbxCode block, const KFbxCode& key) const;

    KFbxFormatKeys keys_;
    KFbxCode time_key_{};
};

// The text of the password field. It may hold zero bytes.
std::string KFbxPasswordScramble(std::string_view password, const KFbxFormatKeys& keys);

}  // namespace zntkit
