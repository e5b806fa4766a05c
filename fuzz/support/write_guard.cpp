/*
 * Puts a check between the program's file calls and the C library. A wrapper that is about to
 * change something passes its path to the living guard, and the call goes on to its __real_
 * counterpart only if the guard allows it. The guard is reached through one pointer shared by the
 * whole program, so nothing is checked while none lives. Folders that mkdtemp makes are added to
 * the guard at once, which lets later calls write in them.
 */
#include "fuzz/support/write_guard.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <string_view>

#include "fuzz/support/require.h"
#include "platform/file_system.h"

namespace zntkit::fuzz {
namespace {

// One guard at a time: a constructor overwrites this, and a destructor clears it whatever it
// holds.
WriteGuard* active_guard = nullptr;

bool IsWithin(std::string_view path, const std::string& folder) {
    // The slash keeps out neighbours: folder "/tmp/a" holds "/tmp/a/b" but not "/tmp/ab".
    return path == folder || path.starts_with(folder + '/');
}

// A file that was looked at first is opened again through its descriptor in /proc: what counts is the file
// that the descriptor names.
std::string Named(const char* path) {
    const std::string_view text{path};
    for (const std::string_view own : {"/proc/thread-self/fd/", "/proc/self/fd/"}) {
        if (!text.starts_with(own)) continue;
        char target[PATH_MAX];
        const ssize_t length = readlink(path, target, sizeof target);
        // readlink cuts a long target without an error, so a full buffer doesn't count as an
        // answer and the path is judged as given.
        if (length > 0 && static_cast<std::size_t>(length) < sizeof target) {
            return {target, static_cast<std::size_t>(length)};
        }
    }
    return std::string{text};
}

const char* Checked(const char* path) {
    if (!active_guard || active_guard->Allows(Named(path))) return path;
    std::fprintf(stderr, "About to change %s\n", path);
    Require(false, "a load writes only the cache file and extracted media");
    return nullptr;
}

}  // namespace

// "dir/a.fbx" gives the stem "dir/a"; a path without a dot is kept whole.
WriteGuard::WriteGuard(std::string_view model_path) : stem_(model_path.substr(0, model_path.rfind('.'))) {
    active_guard = this;
}

WriteGuard::~WriteGuard() {
    // Cleared first, so that wrapped calls made while removing the folders pass unchecked.
    active_guard = nullptr;
    for (const std::string& folder : private_folders_)
        platform::RemoveTree(folder);
}

bool WriteGuard::Allows(std::string_view path) const {
    // The tests below compare text only, and "a.fbm/../b" would pass as lying within "a.fbm".
    if (path.find("/../") != std::string_view::npos || path.ends_with("/..")) return false;
    return path.starts_with(stem_ + ".cache") || IsWithin(path, stem_ + ".fbm") ||
           std::any_of(private_folders_.begin(), private_folders_.end(),
                       [&](const std::string& folder) { return IsWithin(path, folder); });
}

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_mkdir(const char* path, mode_t access);
char* __real_mkdtemp(char* pattern);
int __real_rename(const char* from, const char* to);
int __real_rmdir(const char* path);
int __real_unlink(const char* path);

int __wrap_open(const char* path, int flags, ...) {
    std::va_list rest;
    va_start(rest, flags);
    // The caller passes a mode only along with O_CREAT; taking an argument that isn't there is
    // undefined.
    const mode_t access = flags & O_CREAT ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return __real_open(flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC) ? Checked(path) : path, flags, access);
}

// Making a folder starts with those above it, which changes nothing where they exist.
int __wrap_mkdir(const char* path, mode_t access) {
    return __real_mkdir(platform::IsFolder(path) ? path : Checked(path), access);
}

char* __wrap_mkdtemp(char* pattern) {
    char* const folder = __real_mkdtemp(pattern);
    if (folder && active_guard) active_guard->AddPrivateFolder(folder);
    return folder;
}

int __wrap_rename(const char* from, const char* to) {
    return __real_rename(Checked(from), Checked(to));
}

int __wrap_rmdir(const char* path) {
    return __real_rmdir(Checked(path));
}

int __wrap_unlink(const char* path) {
    return __real_unlink(Checked(path));
}
}

}  // namespace zntkit::fuzz
