#pragma once
// Where input comes from: SDL in the windowed game (SdlInputSource), a script
// in tests and for the autoplay bot (ScriptedInputSource). The Input service
// asks its source once per frame, at the start of the frame.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends every event since the last call, oldest first.
    virtual void Collect(std::vector<InputEvent>& out) = 0;
    // The user asked to close the game (window closed).
    virtual bool quitRequested() const { return false; }
};

}  // namespace engine
