// A stand-in for the host application: it loads the library, steps a load and prints one frame.

#include <cstdio>

#include "host/support/run.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    const znthost::Console console{stdout, stderr, zntkit::platform::IsTerminal(stderr)};
    return znthost::RunHost(zntkit::platform::GetArguments(argc, argv), console);
}
