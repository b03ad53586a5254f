#include "player/UnscrambleFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/ui/MessageBoxes.h"

namespace {

// The key positions run 0, 1, ..., n-1, 0 and then start again: a cycle of
// n + 1 bytes in which key byte 0 serves two neighbours at every wrap.
// Movies scrambled with this cycle are restored only by this same cycle.
void Transform(FILE* in, FILE* out, const char* key) {
    const size_t n = std::strlen(key);
    size_t j = 0;
    // Both streams belong to this call and to this thread alone, so the
    // unlocked forms are safe and keep the byte-at-a-time loop fast.
    for (int c = getc_unlocked(in); c != EOF; c = getc_unlocked(in)) {
        unsigned char keyByte;
        if (j < n) {
            keyByte = static_cast<unsigned char>(key[j++]);
        } else {
            keyByte = static_cast<unsigned char>(key[0]);
            j = 0;
        }
        putc_unlocked(c ^ keyByte, out);
    }
}

// The file is always made anew, for the user alone. The old one goes
// first: ext4 flushes a file that was emptied and written again as soon as
// it is closed, which costs milliseconds at every character played; a fresh
// file is written back at leisure. Removing the name also removes a
// symbolic link planted there, never its target, and creating with O_EXCL
// fails rather than follow one planted in between. A folder in the way is
// left alone, and opening then fails.
FILE* CreateFresh(const char* path) {
    unlink(path);
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

}  // namespace

void UnscrambleFile(const char* source, const char* key, const char* destination) {
    FILE* in = std::fopen(source, "rb");
    if (!in) MessageBoxes::ShowMessage(QStringLiteral("不能打开当前的这个文件"));
    // The destination is opened even when the source failed, so a missing
    // movie still leaves an empty temporary file behind.
    FILE* out = CreateFresh(destination);
    if (!out) MessageBoxes::ShowMessage(QStringLiteral("不能打开或建立输出文件"));
    if (in && out) {
        // Larger stream buffers than the default page mean fewer system
        // calls; the memory used stays the same whatever the file size.
        std::setvbuf(in, nullptr, _IOFBF, 1 << 16);
        std::setvbuf(out, nullptr, _IOFBF, 1 << 16);
        Transform(in, out, key);
    }
    if (in) std::fclose(in);
    if (out) std::fclose(out);
}
