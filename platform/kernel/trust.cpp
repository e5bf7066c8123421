#include "platform/trust.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

std::string trustProblem(const std::filesystem::path& path, Trust rule, uid_t user) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    const bool system = rule == Trust::OwnerOrSystem && st.st_uid == 0;
    const std::string name = path.string();
    if (st.st_uid != user && !system) {
        const std::string fix = rule == Trust::OwnerOrSystem
                                    ? "install it as this user or as root"
                                    : "remove it or give it to this user (chown " +
                                          std::to_string(user) + " '" + name + "')";
        return "vistrel: refusing " + name + ": it belongs to uid " + std::to_string(st.st_uid) +
               ", not to this user (uid " + std::to_string(user) + "); " + fix;
    }
    const mode_t othersWrite = system ? S_IWOTH : (S_IWGRP | S_IWOTH);
    if ((st.st_mode & othersWrite) != 0) {
        return "vistrel: refusing " + name + ": " + (system ? "others" : "its group or others") +
               " may write it (mode " + octal(st.st_mode) + "); run chmod " +
               (system ? "o-w" : "go-w") + " '" + name + "'";
    }
    return {};
}

std::string trustProblem(const std::filesystem::path& path, Trust rule) {
    return trustProblem(path, rule, ::geteuid());
}

} // namespace platform
