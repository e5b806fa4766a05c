/*
 * Names the toolkit's error codes and holds the errors of a context until they are cleared.
 */
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace zntkit {

enum class FtkError {
    NO_ERRORS,
    ERR_NO_MEM,
    ERR_INVALID_ARG,
    ERR_INVALID_DATA,
    ERR_INVALID_CHUNK,
    ERR_INVALID_DATABASE,
    ERR_WRONG_DATABASE,
    ERR_UNFOUND_CHUNK,
    ERR_WRONG_OBJECT,
    ERR_NO_SUCH_FILE,
    ERR_INIT_FAILED,
    ERR_OPENING_FILE,
    ERR_CLOSING_FILE,
    ERR_READING_FILE,
    ERR_CREATING_DATABASE,
    ERR_READING_DATABASE,
    ERR_WRITING_DATABASE,
    ERR_WRITING_FILE,
    ERR_STRING_TOO_LONG,
    ERR_TOO_MANY_FILES,
    // Set explicitly, as the code before it is 19; 20 and 21 have no name.
    N_ERRORS = 22,
};

const char* FtkErrorText(FtkError code);

// The first twenty errors, oldest first. Any further one turns the last into N_ERRORS.
class FtkErrorStack {
public:
    void Push(FtkError code);
    void Clear() { count_ = 0; }
    // A view of the stack's own array, so it must not outlive the stack, and a later push can
    // change the codes it shows.
    std::span<const FtkError> GetErrors() const { return {codes_.data(), count_}; }

private:
    std::array<FtkError, 20> codes_{};
    std::size_t count_ = 0;
};

}  // namespace zntkit
