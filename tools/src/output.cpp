// Writing to a descriptor, waiting while a non-blocking one is full.
#include "tools/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace trafo::sweep {

// Writes the whole text to fd_, continuing after partial writes. The first failure stays in
// error_, and later calls return false without writing.
bool DescriptorOutput::write(std::string_view text) {
    if (error_ != 0) return false;
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            // poll waits without a time limit; if it fails otherwise, its errno is the one kept
            // below.
            if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
        }
        error_ = n < 0 ? errno : EIO;
        return false;
    }
    return true;
}

}  // namespace trafo::sweep
