/*
 * Keeps one terminal line current from two sides: Show draws a new step at once, and a thread
 * redraws it so that the time moves on. Both draw under the lock, which guards the step, the width
 * and the end flag.
 */
#include "host/support/progress.h"

#include <algorithm>

namespace znthost {
namespace {

constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

Progress::Progress(std::FILE* terminal) : terminal_{terminal} {
    if (terminal_) redraw_ = std::thread{&Progress::Redraw, this};
}

Progress::~Progress() {
    if (!terminal_) return;
    {
        // Set under the lock, so that the thread can't miss the wake-up between testing the flag
        // and going to sleep.
        const std::lock_guard guard{lock_};
        ended_ = true;
    }
    wake_.notify_one();
    // Joined before the line is wiped, or a late redraw could bring it back.
    redraw_.join();
    // Spaces rather than an escape sequence, which not every console knows.
    std::fprintf(terminal_, "\r%*s\r", static_cast<int>(drawn_width_), "");
    std::fflush(terminal_);
}

void Progress::Show(std::string_view step) {
    if (!terminal_) return;
    const std::lock_guard guard{lock_};
    step_ = step;
    Draw();
}

void Progress::Draw() {
    const std::chrono::duration<double> elapsed = Clock::now() - start_;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "znt-host: %.*s, %.1f s",
                                     static_cast<int>(step_.size()), step_.data(), elapsed.count());
    // snprintf returns the length before cutting: 200 counts as the 159 that fit.
    const int width = std::clamp(length, 0, static_cast<int>(sizeof line) - 1);
    // A shorter line must cover all of the one before.
    const int padding = static_cast<int>(drawn_width_) - width;
    std::fprintf(terminal_, "\r%s%*s", line, padding > 0 ? padding : 0, "");
    std::fflush(terminal_);
    drawn_width_ = std::max(drawn_width_, static_cast<std::size_t>(width));
}

void Progress::Redraw() {
    std::unique_lock guard{lock_};
    // The wait gives up the lock while it sleeps; a timeout answers false and redraws.
    while (!wake_.wait_for(guard, kRedrawInterval, [this] { return ended_; })) {
        if (!step_.empty()) Draw();
    }
}

}  // namespace znthost
