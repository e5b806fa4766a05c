// The options callbacks of the built-in readers. Each adds its format's group below kFileFormatSettings, and
// does nothing for settings that lack that property.
#pragma once

namespace zntkit {

class KFbxIOSettings;

inline constexpr char kFileFormatSettings[] = "Import|AdvOptGrp|FileFormat";

void FbxReaderIOSettings(KFbxIOSettings& settings);
void Reader3dsIOSettings(KFbxIOSettings& settings);
void ReaderObjIOSettings(KFbxIOSettings& settings);

}  // namespace zntkit
