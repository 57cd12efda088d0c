/*
 * Turns an exception that escaped a component's handler into an error naming object, component and
 * handler. The names are copied as strings, so the error stays readable after the component is
 * gone.
 */
#include "platform/core/FrameError.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace lapout {

namespace {

std::string TypeName(const Component& component) {
    return component.type() != nullptr ? component.type()->name : std::string("a component");
}

}  // namespace

FrameError::FrameError(const Component& component, const std::string& handler,
                       const std::string& what)
    : std::runtime_error("object \"" + component.gameObject().Name() + "\" (" +
                         TypeName(component) + ", " + handler + "): " + what),
      objectName_(component.gameObject().Name()),
      componentName_(TypeName(component)),
      handler_(handler) {}

void FrameError::RethrowFor(const Component& component, const std::string& handler) {
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // terminate the program.
        throw;
    } catch (const FrameError&) {
        // Caught before std::exception, its base, so the innermost handler's names survive.
        throw;
    } catch (const std::exception& e) {
        throw FrameError(component, handler, e.what());
    } catch (...) {
        throw FrameError(component, handler, "an unknown exception");
    }
}

}  // namespace lapout
