#include "app/DisplayModeMarker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/TempFolder.h"

namespace {

constexpr const char* kHeading = "shizi display mode switch";

bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// The folder must be a real one of ours that nobody else can enter, as the
// runtime folder is meant to be; without one, the user's own folder in /tmp
// that the temporary movie uses, or no marker is kept at all.
std::optional<std::string> RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return std::string(runtime);
    QString own = TempFolder::PrivateFolder(QStringLiteral("/tmp"), geteuid());
    if (own.isEmpty()) return std::nullopt;
    own.chop(1);  // the separator it ends in
    return QFile::encodeName(own).toStdString();
}

// A display name such as ":0" or "host:10.0" made fit for a file name.
std::string FileNamePart(const std::string& displayName) {
    std::string part;
    for (char c : displayName) part += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return part;
}

std::string Describe(const ModeSwitch& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%s\nfrom %u %u %u\nto %u %u %u\n", kHeading, s.from.width,
                  s.from.height, s.from.frequency, s.to.width, s.to.height, s.to.frequency);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

DisplayModeMarker::DisplayModeMarker(std::string path) : path_(std::move(path)) {}

std::optional<DisplayModeMarker> DisplayModeMarker::ForDisplay(const std::string& displayName) {
    if (displayName.empty()) return std::nullopt;
    const auto folder = RuntimeFolder();
    if (!folder) return std::nullopt;
    return DisplayModeMarker(*folder + "/shizi-display-mode-" + FileNamePart(displayName));
}

std::optional<ModeSwitch> DisplayModeMarker::Read() const {
    // A link planted at the name is not followed.
    const int fd = open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[256] = {};
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return std::nullopt;
    ModeSwitch s;
    char extra = 0;
    const int fields = std::sscanf(
        text, "shizi display mode switch\nfrom %u %u %u\nto %u %u %u\n%c", &s.from.width,
        &s.from.height, &s.from.frequency, &s.to.width, &s.to.height, &s.to.frequency, &extra);
    if (fields != 6 || Describe(s) != text) return std::nullopt;
    return s;
}

// Written beside its place and renamed over it, so a reader never sees half
// a file and a link planted at the name is replaced, not followed.
bool DisplayModeMarker::Write(const ModeSwitch& modeSwitch) const {
    const std::string fresh = path_ + ".new";
    unlink(fresh.c_str());
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, Describe(modeSwitch));
    close(fd);
    if (written && rename(fresh.c_str(), path_.c_str()) == 0) return true;
    unlink(fresh.c_str());
    return false;
}

void DisplayModeMarker::Remove() const {
    unlink(path_.c_str());
}
