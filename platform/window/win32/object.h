// The base of the layer's objects: what an event handler receives as the
// object that raised the event.
#pragma once

namespace drumo {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

}  // namespace drumo
