#pragma once
// The host side's one way of failing: a value, or an error that says in
// words what failed and why, for the user to read.

#include <string>
#include <utility>

namespace machine {

struct HostError {
    std::string message;
};

// The value of a call that has nothing to give back but success.
struct Done {};

template <typename T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : value_(std::move(value)) {}  // NOLINT: a value stands for its success
    Expected(HostError error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT: as above

    bool ok() const { return !failed_; }
    T& value() { return value_; }
    const T& value() const { return value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    T value_{};
    std::string error_;
    bool failed_ = false;
};

using Status = Expected<Done>;

}  // namespace machine
