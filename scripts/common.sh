# Sourced by the other scripts: moves to the project's root and offers package installation and building.

set -euo pipefail
caller_folder=$PWD
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_packages=(cmake ninja-build g++ zlib1g-dev libxml2-dev libtiff-dev)
test_packages=(libgtest-dev libgmock-dev locales pkg-config)
# What scripts/format, scripts/bench, scripts/windows and scripts/fuzz need besides, named here for .ci/run to ask for
# all at once.
format_packages=(clang-format git)
bench_packages=(libbenchmark-dev)
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev xz-utils wine
    wine64)
fuzz_packages=(clang libclang-rt-dev llvm)

# Lets one checkout reuse what ccache kept from another.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1

is_root() {
    [[ $EUID == 0 ]]
}

as_root() {
    if is_root; then "$@"; else sudo "$@"; fi
}

# Whether sudo may be used: without asking, or after asking once on the terminal, where there is one. sudo asks,
# and says a password was wrong, on the terminal; its refusal goes to standard error, and is left out for the
# remedy that follows it.
may_use_sudo() {
    command -v sudo >/dev/null || return 1
    sudo -n true 2>/dev/null && return 0
    (: </dev/tty) 2>/dev/null && sudo -v 2>/dev/null
}

# Installs those of the named Debian packages that are missing, each named once. Elsewhere they are the user's to
# provide. The remedy updates the package lists first, which a fresh system or container may not have yet.
need_packages() {
    command -v dpkg-query >/dev/null || return 0
    local package missing=()
    for package; do
        [[ " ${missing[*]} " != *" $package "* ]] || continue
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    local remedy="Packages are missing. As root, run: apt-get update && apt-get install ${missing[*]}"
    if ! is_root && ! may_use_sudo; then
        echo "$remedy"
        exit 1
    fi
    echo "Installing ${missing[*]}"
    # Even asked to be quiet, apt-get lets dpkg report every package that it unpacks and sets up, so what the two
    # say is kept, and shown only where the install fails. A third-party source that is out of reach must not
    # stop the install.
    local update_log install_log log
    update_log=$(as_root apt-get update -qq 2>&1) || true
    if ! install_log=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" 2>&1); then
        for log in "$update_log" "$install_log"; do
            [[ -z $log ]] || printf '%s\n' "$log"
        done
        echo "$remedy"
        exit 1
    fi
} >&2

# configure PRESET [CMAKE OPTION...]. Whatever the log level, CMake lists the preset's settings and says that it has
# configured and generated; that is left out where it succeeds, and the warnings are kept.
configure() {
    local output
    if ! output=$(cmake --preset "$@" --log-level=WARNING 2>&1); then
        printf '%s\n' "$output"
        return 1
    fi
    printf '%s\n' "$output" | awk '
        /^Preset .* variables:$/ { settings = 1; next }
        settings && (/^$/ || /^  /) { next }
        { settings = 0 }
        !/^-- (Configuring done|Generating done|Build files have been written to: )/'
} >&2

# build PRESET [TARGET...]. Progress goes to standard error, which leaves standard output to the program run next.
# Ninja's check of the globbed folders, which runs on every build, and its "no work to do" are left out. Through the
# pipe Ninja gives each step a line, so on a terminal each step takes the place of the last, cut to its width, as
# Ninja shows them there; what the steps print and what fails show as they are.
build() {
    local preset=$1 terminal=0 columns=0
    shift
    [[ -f build/$preset/build.ninja ]] || configure "$preset"
    if [[ -t 2 ]]; then
        terminal=1
        columns=$(stty size <&2 2>/dev/null | cut -d' ' -f2) || true
    fi
    cmake --build "build/$preset" ${1:+--target "$@"} 2>&1 | awk -v terminal=$terminal -v columns="${columns:-0}" '
        BEGIN { if (columns < 2) columns = 80 }
        /^\[[0-9]+\/[0-9]+\] Re-checking globbed directories\.\.\.$/ || /^ninja: no work to do\.$/ { next }
        terminal && /^\[[0-9]+\/[0-9]+\] / { printf "\r%s\033[K", substr($0, 1, columns - 1); step = 1; fflush(); next }
        { if (step) printf "\n"; step = 0; print; fflush() }
        END { if (step) printf "\n" }'
} >&2

# run_tests PRESET [CTEST OPTION...], from the build folder, since ctest announces its move into one that it is given.
run_tests() {
    local preset=$1
    shift
    (cd "build/$preset" && ctest --parallel "$(nproc)" --output-on-failure --no-tests=error "$@")
}

# expect_exports: reads a library's exported names from standard input.
expect_exports() {
    local names
    names=$(sort | xargs)
    [[ $names == "Allocate3DLoader Release3DLoader" ]] || { echo "Wrong exports: $names" >&2; return 1; }
}

# expect_no_cxx_library_imports: reads a library's imported names from standard input. It carries the C++ library inside
# it, so it takes nothing of one from the process, which would be the host's or one that another library brought in: no
# name of the C++ ABI, no mangled name, none of the C++ library's few plain names and none of its versions. The C
# library's own names of that ABI, which run what is registered for the end, are the C library's to give.
expect_no_cxx_library_imports() {
    local names
    names=$(grep -E '^(_Z|__cxa_|__gxx_|__dynamic_cast|__once_proxy|(__)?atomic_flag_)|@(GLIBCXX|CXXABI)_' |
        grep -vE '^__cxa_[a-z_]+@GLIBC_' | xargs || true)
    [[ -z $names ]] || { echo "Takes names of a C++ library from the process: $names" >&2; return 1; }
}

# expect_no_heap_tuning: reads a library's imported names from standard input. The C library's heap is the host's, and
# what it knows of a block is its own: a host may replace its allocator with one that knows nothing of the kind.
expect_no_heap_tuning() {
    local names
    names=$(grep -E '^(malloc_trim|mallopt|malloc_usable_size)(@|$)' | xargs || true)
    [[ -z $names ]] || { echo "Tunes or questions the host's heap: $names" >&2; return 1; }
}

# expect_wrapped_heap_calls: reads a library's imported names from standard input. Every call of malloc, calloc, realloc,
# free, aligned_alloc and posix_memalign that the library's objects make is wrapped and comes to its allocator, which
# asks the C library only for the first four: any other entry point of the heap would pass the allocator by.
expect_wrapped_heap_calls() {
    local names
    names=$(grep -E '^(aligned_alloc|posix_memalign|memalign|valloc|pvalloc|reallocarray)(@|$)' | xargs || true)
    [[ -z $names ]] || { echo "Asks the C library for blocks past its allocator: $names" >&2; return 1; }
}

# expect_own_heap_operators: reads a library's exported and imported names from standard input. Its operator new and
# delete are its own, which serve its own code and the C++ library's inside it: it neither takes the host's nor
# replaces them.
expect_own_heap_operators() {
    local names
    names=$(grep -E '^_Z(nw|na|dl|da)' | xargs || true)
    [[ -z $names ]] || { echo "Takes or replaces the host's operators of the heap: $names" >&2; return 1; }
}
