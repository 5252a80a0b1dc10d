#pragma once

#include "platform/scene/component.h"

namespace platform {

// The other side of TouchOnly: marks what is there for a pad player only (the pad's button on a prompt, a
// "Y" beside "Get in"). While the player plays by touch it and everything below it is neither drawn nor
// hit; it shows from the pad's first press and goes again with the next touch.
class PadOnly : public Component {};

}  // namespace platform
