// znt-bench [--smallest] [--benchmark_filter=REGEX]
//     Writes its models into the current folder and prints the table of figures.
// znt-bench [--smallest] FIGURE files|work|baseline
//     Writes the models of one figure, or runs one of its sides once: the command to profile.
//
// Every trial is a process of its own, so that each finds the heap fresh and has its own peak of memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "bench/figures.h"
#include "bench/mapping_count.h"
#include "bench/measuring.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "toolkit/core/numbers.h"

namespace zntbench {
namespace {

using zntkit::FormatFixed;

constexpr char kSmallestOption[] = "--smallest";
constexpr int kRounds = 9;

struct Trial {
    double seconds = INFINITY;
    double peak_bytes = 0;
    double mapped_bytes = 0;      // by the work alone, over the whole process
    double xml_mapped_bytes = 0;  // the part of it that the C library's heap mapped for libxml2

    // Other programs can only slow a trial down.
    void Merge(const Trial& other) {
        seconds = std::min(seconds, other.seconds);
        peak_bytes = std::max(peak_bytes, other.peak_bytes);
        if (other.mapped_bytes - other.xml_mapped_bytes > mapped_bytes - xml_mapped_bytes) {
            mapped_bytes = other.mapped_bytes;
            xml_mapped_bytes = other.xml_mapped_bytes;
        }
    }
};

// The most that this process ever had resident.
double PeakBytes() {
    std::ifstream status{"/proc/self/status"};
    for (std::string word; status >> word;) {
        if (double kibibytes = 0; word == "VmHWM:" && status >> kibibytes) return kibibytes * 1024;
    }
    return NAN;
}

void RunStep(const std::vector<Figure>& figures, const std::string& name, const std::string& step) {
    const auto figure =
        std::find_if(figures.begin(), figures.end(), [&](const Figure& each) { return each.name == name; });
    Require(figure != figures.end(), "the name of a figure");
    if (step == "files") return figure->write_files();
    const std::uint64_t mapped_before = MappedBytes();
    const std::uint64_t xml_mapped_before = MappedForXmlBytes();
    const double seconds = step == "work" ? figure->work() : figure->baseline();
    std::cout << seconds << ' ' << PeakBytes() << ' ' << MappedBytes() - mapped_before << ' '
              << MappedForXmlBytes() - xml_mapped_before << '\n';
}

Trial RunTrialInChild(const std::string& arguments) {
    const std::string command =
        '"' + zntkit::platform::ProgramFolder() + "znt-bench\" " + arguments + " >trial.txt";
    Require(std::system(command.c_str()) == 0, "the trial to succeed");
    Trial trial;
    std::ifstream{"trial.txt"} >> trial.seconds >> trial.peak_bytes >> trial.mapped_bytes >>
        trial.xml_mapped_bytes;
    return trial;
}

std::string Row(const std::string& work, const std::string& baseline, double ratio, double target) {
    return "| " + work + " | " + baseline + " | " + FormatFixed(ratio, 2) + " | " +
           zntkit::FormatShortest(target) + (ratio <= target ? " |\n" : " (missed) |\n");
}

std::string WithTime(const std::string& text, double seconds) {
    const double milliseconds = seconds * 1e3;
    if (milliseconds < 0.01) return text + ": " + zntkit::FormatGeneral(seconds * 1e6, 2) + " µs";
    return text + ": " +
           (milliseconds < 10 ? zntkit::FormatGeneral(milliseconds, 2) : FormatFixed(milliseconds, 0)) +
           " ms";
}

std::string WithSize(const std::string& text, double bytes) {
    return text + ": " + FormatFixed(bytes / 1e6, 0) + " MB";
}

// Answers the figure's rows. The two sides take turns, so that both meet the same machine.
std::string Measure(benchmark::State& state, const Figure& figure, const std::string& options) {
    figure.write_files();
    Trial work;
    Trial baseline;
    while (state.KeepRunning()) {
        const Trial trial = RunTrialInChild(options + ' ' + figure.name + " work");
        state.SetIterationTime(trial.seconds);
        work.Merge(trial);
        if (!figure.reference_bytes)
            baseline.Merge(RunTrialInChild(options + ' ' + figure.name + " baseline"));
    }
    if (figure.reference_bytes) {
        const auto reference = static_cast<double>(figure.reference_bytes);
        const double ratio = state.counters["ratio"] = work.peak_bytes / reference;
        return Row(WithSize(figure.work_text, work.peak_bytes), WithSize(figure.baseline_text, reference),
                   ratio, figure.target);
    }
    const double ratio = state.counters["ratio"] = work.seconds / baseline.seconds;
    const std::string row = Row(WithTime(figure.work_text, work.seconds),
                                WithTime(figure.baseline_text, baseline.seconds), ratio, figure.target);
    if (!figure.file_and_frame_bytes) return row;

    // What libxml2 takes from the C library's heap is the heap's to map, and is given beside the rest.
    const auto bytes = static_cast<double>(figure.file_and_frame_bytes());
    const double own_mapped_bytes = work.mapped_bytes - work.xml_mapped_bytes;
    std::string mapped_text = WithSize("The pages it mapped", own_mapped_bytes);
    if (work.xml_mapped_bytes > 0) mapped_text += WithSize(", and for libxml2", work.xml_mapped_bytes);
    return row +
           Row(WithSize("Its peak memory", work.peak_bytes), WithSize("file and frame", bytes),
               work.peak_bytes / bytes, kMemoryTarget) +
           Row(mapped_text, WithSize("its peak", work.peak_bytes), own_mapped_bytes / work.peak_bytes,
               kMappedTarget);
}

void PrintTable(const std::vector<Figure>& figures, bool smallest) {
    std::string table = "| work | against | ratio | at most |\n|---|---|--:|--:|\n";
    for (const Figure& figure : figures) {
        const auto measure = [&](benchmark::State& state) {
            table += Measure(state, figure, smallest ? kSmallestOption : "");
        };
        benchmark::RegisterBenchmark(figure.name.c_str(), measure)
            ->Iterations(smallest ? 1 : kRounds)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::ConsoleReporter progress{benchmark::ConsoleReporter::OO_None};
    progress.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&progress);
    std::cout << table;
}

}  // namespace
}  // namespace zntbench

int main(int argc, char** argv) try {
    using namespace zntbench;
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> arguments = zntkit::platform::GetArguments(argc, argv);
    const bool smallest = std::erase(arguments, kSmallestOption) > 0;
    const std::vector<Figure> figures =
        ListFigures(zntkit::platform::CurrentFolder(), smallest ? kSmallestSizes : kFullSizes);

    Require(arguments.empty() || arguments.size() == 2, "options only, or a figure and a step");
    arguments.empty() ? PrintTable(figures, smallest) : RunStep(figures, arguments[0], arguments[1]);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "znt-bench: " << error.what() << '\n';
    return 1;
}
