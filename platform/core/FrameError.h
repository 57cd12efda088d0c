#pragma once

#include <stdexcept>
#include <string>

namespace lapout {

class Component;

// A handler that threw while a frame ran. The frame loop wraps whatever
// escaped a component's handler in this, so that the message says which
// object, which component and which handler failed: "object \"Olly\"
// (CharacterMovement, every-frame handler): <what it threw>". The world is
// left mid-frame; the caller reports the error and stops running frames.
class FrameError : public std::runtime_error {
  public:
    FrameError(const Component& component, const std::string& handler, const std::string& what);
    const std::string& ObjectName() const { return objectName_; }
    const std::string& ComponentName() const { return componentName_; }
    const std::string& Handler() const { return handler_; }

    // Call inside a catch block: rethrows a FrameError as it is (a handler
    // that ran another's), anything else wrapped as one naming `component`.
    [[noreturn]] static void RethrowFor(const Component& component, const std::string& handler);

  private:
    std::string objectName_;
    std::string componentName_;
    std::string handler_;
};

}  // namespace lapout
