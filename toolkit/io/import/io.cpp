/*
 * Stores the file name and records errors for the importer built on top of it.
 */
#include "toolkit/io/import/io.h"

namespace zntkit {
namespace {

// Static storage keeps these texts available for as long as any error object uses them.
constexpr const char* kErrorMessages[] = {
    "File is corrupted",
    "File version is not supported yet",
    "File version is not supported anymore",
    "File not opened",
    "File not created",
    "Out of disk space",
    "Uninitialized filename, use method Initialize(char* pFilename) first",
    "Unidentified error",
    "Index out of range",
    "Password error",
    "Stream options not set",
    "Out of memory resources for embedding textures",
};

}  // namespace

KFbxIO::KFbxIO() : error_(kErrorMessages) {}

// Opens nothing and can't fail; the derived importer chains its real open behind the result.
bool KFbxIO::Initialize(TextView file_name) {
    file_name_ = file_name;
    return true;
}

// The constant false lets callers record an error and leave in one return statement.
bool KFbxIO::Fail(Error error) {
    error_.SetLastErrorID(error);
    return false;
}

bool KFbxIO::Fail(Error error, TextView text) {
    error_.SetLastError(error, text);
    return false;
}

}  // namespace zntkit
