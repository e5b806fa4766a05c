#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/support/plugin.h"
#include "host/support/report.h"
#include "platform/unicode.h"

namespace zntkit::test {

inline const znthost::Plugin& BuiltLibrary() {
    static const znthost::Plugin plugin;
    if (!plugin) throw std::runtime_error{"the built library is not beside the test program"};
    return plugin;
}

inline void SetOption(I3DLoader& loader, LoaderOption option, std::uint8_t value = 1) {
    loader.SetOption(option, &value);
}

// A model that went through the built library as a host would take it: options on, then steps until done.
class LoadedModel {
public:
    explicit LoadedModel(std::string_view path, std::initializer_list<LoaderOption> options = {},
                         const znthost::Plugin& library = BuiltLibrary())
        : loader_{library.NewLoader()} {
        for (const LoaderOption option : options) {
            SetOption(*loader_, option);
        }
        for (; loader_->GetState() != LoaderStateDone; ++steps_) {
            loader_->Load(platform::ToUtf16(path).c_str());
        }
    }

    I3DLoader* operator->() const { return loader_.get(); }
    I3DLoader& operator*() const { return *loader_; }
    int GetSteps() const { return steps_; }

    // The loader's own frame, good until the next query; null when there is none.
    const S3DFrame* FindFrame(std::uint32_t milliseconds = 0) const {
        S3DFrame* frame = nullptr;
        if (loader_->GetFrame(&frame, milliseconds, false, false)) loader_->ReleaseReference();
        return frame;
    }

    const S3DFrame& Frame(std::uint32_t milliseconds = 0) const {
        const S3DFrame* frame = FindFrame(milliseconds);
        if (!frame) throw std::runtime_error{"the model has no frame"};
        return *frame;
    }

    // Every value of the frame, for comparing two.
    std::string Json(std::uint32_t milliseconds = 0) const {
        return znthost::ToJson({Frame(milliseconds), 0, 0});
    }

private:
    znthost::LoaderPtr loader_;
    int steps_ = 0;
};

}  // namespace zntkit::test
