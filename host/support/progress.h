#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace znthost {

// One line on a terminal that names the step under way and the time since the first, redrawn while a step
// runs. It is gone when the object is, so that nothing of it stays among the program's output.
class Progress {
public:
    // Shows nothing on a null terminal.
    explicit Progress(std::FILE* terminal);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(std::string_view step);

private:
    void Draw();  // with the lock held
    void Redraw();

    using Clock = std::chrono::steady_clock;

    std::FILE* const terminal_;
    const Clock::time_point start_ = Clock::now();
    std::mutex lock_;
    std::condition_variable wake_;
    std::string step_;
    std::size_t drawn_width_ = 0;
    bool ended_ = false;
    std::thread redraw_;
};

}  // namespace znthost
