// The base of the layer's objects: what an event handler receives as the
// object that raised the event.
#pragma once

#include <functional>

namespace drumo {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Event handler of a control: receives the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

}  // namespace drumo
