// The base of the layer's objects, Qt's own: what an event handler receives
// as the object that raised the event.
#pragma once

#include <QObject>

#include <functional>

namespace drumo {

using TObject = QObject;

// Event handler of a control: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace drumo
