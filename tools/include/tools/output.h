// Output written as it is made, straight to a file descriptor: a sweep's rows on standard
// output. Each piece is written at once with write(2), so that a failure is seen where it
// happens, with its own errno, whichever thread wrote.
#pragma once

#include <string_view>

namespace trafo::sweep {

class DescriptorOutput {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    // Writes all of text; false, with error() set, from the first write the descriptor refused
    // on (nothing more is written then).
    bool write(std::string_view text);
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

}  // namespace trafo::sweep
