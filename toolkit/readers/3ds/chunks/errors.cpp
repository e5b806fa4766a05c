/*
 * Gives the text of each error code and records errors as they are pushed. The texts are string
 * literals, so a caller may keep the pointer and must not free it. The stack has a fixed size, so
 * recording an error allocates nothing and works even when memory has run out.
 */
#include "toolkit/readers/3ds/chunks/errors.h"

namespace zntkit {

const char* FtkErrorText(FtkError code) {
    using enum FtkError;
    // There is no default case, so a compiler that checks switches over enumerations can report a
    // new code without a text. Values that have no name, such as 20 and 21, drop out of the switch
    // to the general text at the end.
    switch (code) {
        case NO_ERRORS: return "NO_ERRORS: No errors are pending";
        case ERR_NO_MEM: return "ERR_NO_MEM: Not enough memory to complete operation";
        case ERR_INVALID_ARG:
            return "ERR_INVALID_ARG: The argument passed to the function is invalid.  Usually caused by a "
                   "NULL pointer or an out of range numeric argument.";
        case ERR_INVALID_DATA:
            return "ERR_INVALID_DATA: The structure passed as an argument to the function has invalid or out "
                   "of range data in its fields.";
        case ERR_INVALID_CHUNK:
            return "ERR_INVALID_CHUNK: An invalid chunk structure was encountered while reading the "
                   "database. Usually caused by a corrupt database or file";
        case ERR_INVALID_DATABASE:
            return "ERR_INVALID_DATABASE: The database passed as an argument has not be created yet.";
        case ERR_WRONG_DATABASE:
            return "ERR_WRONG_DATABASE: The database passed as an argument is the wrong kind of database for "
                   "this function.";
        case ERR_UNFOUND_CHUNK:
            return "ERR_UNFOUND_CHUNK: The database is missing important file chunks needed to fill out the "
                   "requested structure.  Usually caused by a corrupt database or file";
        case ERR_WRONG_OBJECT:
            return "ERR_WRONG_OBJECT: The name passed to the functions exists, but is not the type of object "
                   "asked for.  For example, asking for a mesh object with the FtkGetCameraByName function.";
        case ERR_NO_SUCH_FILE:
            return "ERR_NO_SUCH_FILE: The filename passed as an argument for reading does not exist";
        case ERR_INIT_FAILED: return "ERR_INIT_FAILED: Failed to initialize structure passed as an argument";
        case ERR_OPENING_FILE: return "ERR_OPENING_FILE: Could not open requested file";
        case ERR_CLOSING_FILE: return "ERR_CLOSING_FILE: Could not close requested file";
        case ERR_READING_FILE: return "ERR_READING_FILE: Error occured while reading file";
        case ERR_CREATING_DATABASE: return "ERR_CREATING_DATABASE: Error occured while creating database";
        case ERR_READING_DATABASE: return "ERR_READING_DATABASE: Error occured while reading database";
        case ERR_WRITING_DATABASE: return "ERR_WRITING_DATABASE: Error occured while writing database";
        case ERR_WRITING_FILE: return "ERR_WRITING_FILE: Error occured while writing file";
        case ERR_STRING_TOO_LONG:
            return "ERR_STRING_TOO_LONG: String encountered in file, structure, or as an argument was longer "
                   "than expected.  Possibly caused by an uninitialed pointer, corrupt file or database";
        case ERR_TOO_MANY_FILES:
            // The limit is written out here, so the text has to change along with
            // kFtkMaxOpenFiles.
            return "ERR_TOO_MANY_FILES: The toolkit has reached its maximum open file limit of 252 files.";
        case N_ERRORS: return "N_ERRORS: More errors were reported then could be recorded.";
    }
    return "Unknown error code was encountered";
}

void FtkErrorStack::Push(FtkError code) {
    // A non-empty stack means that an error is pending, so a code for success must not get in.
    if (code == FtkError::NO_ERRORS) return;
    if (count_ < codes_.size()) {
        codes_[count_++] = code;
    } else {
        // The twentieth push fills codes_[19]. The next one overwrites that entry and leaves the
        // count at 20, so the first nineteen errors survive, the twentieth is lost, and further
        // pushes change nothing more.
        codes_.back() = FtkError::N_ERRORS;
    }
}

}  // namespace zntkit
