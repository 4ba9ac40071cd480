// The outcome of an operation that the user must hear about when it fails: ok, or a message that
// says what went wrong in words the user can act on, ready for a message box or a line on
// standard error. Failures travel as this value, in the program and in the framework alike;
// exceptions are left for programming errors.
#pragma once

#include <string>
#include <utility>

namespace base {

class Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string m) : failed_(true), message_(std::move(m)) {}
    bool failed_ = false;
    std::string message_;
};

}  // namespace base
