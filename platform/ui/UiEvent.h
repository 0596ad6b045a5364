#pragma once
// UiEvent<Args...>: the listener list behind a widget's events; a Signal by its widget name.
#include "platform/core/Signal.h"

namespace platform {

template <class... Args>
using UiEvent = Signal<Args...>;

}  // namespace platform
