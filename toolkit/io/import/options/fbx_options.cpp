/*
 * Lists the options of an FBX read and manages what does not fit in an option: the takes and the
 * document information. KFbxStreamOptions declares a property for each row of the table and turns
 * on the flagged ones at a reset. The overrides below extend its reset, copy and destruction to
 * the extra members.
 */
#include "toolkit/io/import/options/fbx_options.h"

namespace zntkit {
namespace {

using namespace fbx_option;

constexpr bool kOn = true;

// A new option needs a row here, or GetOption finds nothing under its name. Rows without kOn start
// off, at zero or empty.
constexpr KFbxStreamOptions::Definition kOptions[] = {
    {kPassword, "FBX Reader Password Option", DataType::kString},
    {kPasswordEnable, "FBX Reader Password Enable Option", DataType::kBool},
    {kModel, "FBX Reader Model Option", DataType::kBool, kOn},
    {kTexture, "FBX Reader Texture Option", DataType::kBool, kOn},
    {kMaterial, "FBX Reader Material Option", DataType::kBool, kOn},
    {kMedia, "FBX Reader Media Option", DataType::kBool, kOn},
    {kLink, "FBX Reader Link Option", DataType::kBool, kOn},
    {kShape, "FBX Reader Shape Option", DataType::kBool, kOn},
    {kGobo, "FBX Reader Gobo Option", DataType::kBool, kOn},
    {kAnimation, "FBX Reader Animation Option", DataType::kBool, kOn},
    {kCharacter, "FBX Reader Character Option", DataType::kBool, kOn},
    {kGlobalSettings, "FBX Reader Global Settings Option", DataType::kBool, kOn},
    {kPivot, "FBX Reader Pivot Option", DataType::kBool, kOn},
    {kTemplate, "FBX Reader Template Option", DataType::kBool},
    {kMergeLayerAndTimeWarp, "FBX Reader Merge Layer and Timewarp Option", DataType::kBool},
    {kConstraint, "FBX Reader Constraint Option", DataType::kBool, kOn},
    {kModelCount, "FBX Reader Model Count", DataType::kInteger},
    {kDeviceCount, "FBX Reader Device Count", DataType::kInteger},
    {kCharacterCount, "FBX Reader Caracter Count", DataType::kInteger},
    {kActorCount, "FBX Reader Actor Count", DataType::kInteger},
    {kConstraintCount, "FBX Reader Constraint Count", DataType::kInteger},
    {kMediaCount, "FBX Reader Media Count", DataType::kInteger},
    {kCurrentTakeName, "FBX Reader Current Take Name", DataType::kString},
};

}  // namespace

std::span<const KFbxStreamOptions::Definition> KFbxStreamOptionsFbxReader::GetDefinitions() const {
    return kOptions;
}

void KFbxStreamOptionsFbxReader::SetDocumentInfo(KFbxDocumentInfo* info) noexcept {
    // Setting the object that is already held must not destroy it, or the next line would keep a
    // dead one.
    if (document_info_ && document_info_.Get() != info) document_info_->Destroy();
    document_info_ = info;
}

void KFbxStreamOptionsFbxReader::Reset() {
    take_infos.clear();
    SetDocumentInfo(nullptr);
    KFbxStreamOptions::Reset();
}

void KFbxStreamOptionsFbxReader::CopyMembers(const KFbxStreamOptions& original) {
    const auto& other = static_cast<const KFbxStreamOptionsFbxReader&>(original);
    take_infos = other.take_infos;
    // The copy gets an information object of its own, since two owners of one object would both
    // destroy it. If the original has none, this object's stays as it is.
    if (const KFbxDocumentInfo* info = other.GetDocumentInfo()) {
        SetDocumentInfo(KFbxDocumentInfo::Create(GetManager(), info->GetName()));
        *GetDocumentInfo() = *info;
    }
}

void KFbxStreamOptionsFbxReader::Destruct(bool recursive, bool dependents) {
    // The information is owned, so it goes when the options go.
    SetDocumentInfo(nullptr);
    KFbxStreamOptions::Destruct(recursive, dependents);
}

}  // namespace zntkit
