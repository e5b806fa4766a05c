#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/input.h"
#include "tests/support/temp_folder.h"
#include "znt/loader.h"

namespace zntkit::fuzz {

// The files of an input, in a private folder.
class InputFolder : public test::TempFolder {
public:
    InputFolder(std::string_view input, std::string_view extension);

    // Of the file under test.
    const std::string& MainPath() const { return main_path_; }

private:
    std::string main_path_;
};

// Loads a model, takes frames at two times, reads every record and index of them as a host would, and
// releases the loader. Aborts when the library breaks a promise that no sanitizer checks.
void Play(const std::string& model_path, const std::vector<LoaderOption>& options);

// The size of the input decides on the layout and the other options, so that a finding can be repeated.
std::vector<LoaderOption> ChooseOptions(std::string_view input);

// All that a target for a model format does.
void PlayInput(std::string_view input, std::string_view extension);

}  // namespace zntkit::fuzz
