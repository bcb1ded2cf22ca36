// A failure of the run: the message is what the person sees, already
// prefixed with the file and line it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace runner {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace runner
