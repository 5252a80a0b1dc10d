#pragma once

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <vector>

namespace platform {

class GameObject;

// A screen's own order for the pad: on a panel's root, it says which of its elements the pad may frame
// and where the frame starts when the panel comes up. While it is shown (and on top of any other group),
// only the listed elements a finger could press take the focus, so a full-screen "touch beside the cards
// to close" button is never framed; the d-pad still moves to the nearest listed element that way.
class PadFocusGroup : public Component {
  public:
    // The elements the pad may frame; empty: every element in reach, as without a group.
    std::vector<Ref<GameObject>> elements;
    // Where the frame starts each time the group comes up; empty or out of reach: the first listed element
    // in reach (without a list, the highest one).
    Ref<GameObject> first;
    static constexpr Color kDefaultFrameColor{1.0f, 0.82f, 0.1f,
                                              1.0f};  // a yellow that reads on dark and light

    // The frame's colour here, for screens whose own highlight would read like the usual yellow.
    Color frameColor = kDefaultFrameColor;

    void Describe(Fields& f) override;
};

}  // namespace platform
