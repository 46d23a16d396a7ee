// The base of the layer's objects, Qt's own: what an event handler receives
// as the object that raised the event.
#pragma once

#include <QObject>

namespace drumo {

using TObject = QObject;

}  // namespace drumo
