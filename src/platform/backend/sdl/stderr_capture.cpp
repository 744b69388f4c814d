// See the header.
#include "platform/backend/sdl/stderr_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace platform::sdl {

// Points fd 2 at a memory file and keeps a duplicate of the real stderr to put back. Both take()
// and the destructor go through restore(), which works once. If any setup step fails, stderr stays
// as it was and the capture holds nothing.
StderrCapture::StderrCapture() {
    std::fflush(stderr);
    file_ = ::memfd_create("tintwell-stderr", MFD_CLOEXEC);
    if (file_ < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        ::close(file_);
        file_ = -1;
    }
}

StderrCapture::~StderrCapture() {
    if (file_ < 0) return;
    std::string held = restore();
    if (!held.empty()) (void)!::write(STDERR_FILENO, held.data(), held.size());
}

std::string StderrCapture::restore() {
    if (file_ < 0) return {};
    // Text still buffered in stdio must reach the memory file before fd 2 changes back.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string held;
    char buffer[1024];
    ssize_t n;
    off_t at = 0;
    // Reads from explicit offsets, since the writes left the shared file position at the end.
    while (held.size() < 4096 && (n = ::pread(file_, buffer, sizeof buffer, at)) > 0) {
        held.append(buffer, size_t(n));
        at += n;
    }
    ::close(file_);
    file_ = saved_ = -1;
    return held;
}

std::string StderrCapture::take() {
    std::string line;
    for (char c : restore()) {
        // The cast keeps bytes from 0x80 up, as in UTF-8, from comparing as negative and counting
        // as blank.
        const bool blank = (unsigned char)c <= ' ' || c == 0x7F;
        if (blank) {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace platform::sdl
