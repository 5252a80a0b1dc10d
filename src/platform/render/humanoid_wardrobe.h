#pragma once

#include "platform/math/types.h"
#include "platform/scene/behaviour.h"

#include <vector>

namespace platform {

class Fields;

// One set of clothes for a HumanoidRenderer; a colour left at alpha 0 keeps the renderer's own.
struct HumanoidOutfit {
    Color bodyColor{0, 0, 0, 0};
    Color legColor{0, 0, 0, 0};
    Color sleeveColor{0, 0, 0, 0};
    Color headColor{0, 0, 0, 0};
    Color skinColor{0, 0, 0, 0};
    float bulk = 0;  // 0: the renderer's own build
    void Describe(Fields& f);
};

// Dresses a character made from a template in one of several outfits, drawn from the engine's random source
// when it is created: a street of copies of one civilian template shows people in different clothes, and a
// seeded run dresses them the same way every time. Dresses the first HumanoidRenderer at or below its object.
class HumanoidWardrobe : public Behaviour {
  public:
    std::vector<HumanoidOutfit> outfits;
    int chosen = -1;  // the outfit put on (-1 before, or with no outfits)

    void Describe(Fields& f) override;
    // Puts on outfit `index` over the clothes the renderer came with (nothing for an index outside the list).
    void Dress(int index);

  protected:
    void Awake() override;

  private:
    struct Base {
        Color body, legs, sleeves, head, skin;
        float bulk;
    };
    bool haveBase_ = false;
    Base base_{};
};

}  // namespace platform
