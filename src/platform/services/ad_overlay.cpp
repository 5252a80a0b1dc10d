/*
 * Builds the banner and the card in code as trees of UI objects under one root canvas, which is
 * made when first needed. Element places an object by a Box, the Add helpers give it an image, a
 * text or a button, and the finished tree is attached to Root. Showing a banner or card first
 * hides the former one, so there is at most one of each. The Refs kept here are how later calls
 * find what to update or take down.
 */
#include "platform/services/ad_overlay.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

#include <memory>

namespace platform {

namespace {

// Placement within the parent: anchors are fractions of it, with y = 1 at the top. With both
// anchors equal, size is the plain size; with anchors apart, it is added to the span between them,
// so kFill's size of 0 covers the parent exactly.
struct Box {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

std::unique_ptr<GameObject> Element(const std::string& name, const Box& box) {
    auto object = std::make_unique<GameObject>(name);
    auto& rect = object->AddComponent<RectTransform>();
    rect.anchorMin = box.anchorMin;
    rect.anchorMax = box.anchorMax;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
    return object;
}

const Box kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

UiImage& AddImage(GameObject& object, Color color, bool takesPresses = true) {
    auto& image = object.AddComponent<UiImage>();
    image.color = color;
    image.raycastTarget = takesPresses;
    return image;
}

Text& AddLabel(GameObject& parent, const std::string& name, const Box& box, const std::string& text, int size,
               Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto label = Element(name, box);
    auto& t = label->AddComponent<Text>();
    // Each byte becomes one UTF-16 unit, so the text has to be ASCII.
    t.text = std::u16string(text.begin(), text.end());
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    // Only the ownership moves to the parent; the label object stays where it is, so the returned
    // reference remains good. ShowCard relies on this for its status line.
    parent.AddChild(std::move(label));
    return t;
}

GameObject& AddButton(GameObject& parent, const std::string& name, const Box& box, Color color,
                      const std::string& label, std::function<void()> onClick) {
    auto object = Element(name, box);
    AddImage(*object, color);
    auto& button = object->AddComponent<Button>();
    if (onClick) button.AddListener(std::move(onClick));
    AddLabel(*object, "Label", kFill, label, 30, {1, 1, 1, 1});
    return parent.AddChild(std::move(object));
}

// The enum's number indexes both tables, so their order must follow BannerPosition. Index 7 gives
// row 2 and column 1, hence x = 0.5 and y = 0, the bottom centre. The pivot equals the anchor,
// which keeps the strip inside the screen at every edge.
Box BannerBox(BannerPosition position) {
    const int i = static_cast<int>(position);
    // Rows top, centre, bottom; columns left, centre, right; "Centered" is the middle of both.
    static constexpr int kRow[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    static constexpr int kColumn[] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    const float x = kColumn[i] * 0.5f;
    const float y = 1.0f - kRow[i] * 0.5f;
    return Box{{x, y}, {x, y}, {x, y}, {0, 0}, {728, 90}};
}

}  // namespace

AdOverlay::~AdOverlay() {
    // The root is destroyed only while this overlay's engine is the current one; otherwise it is
    // left to the engine.
    if (GameObject* root = root_.get(); root && Engine::TryCurrent() == &engine_) engine_.Destroy(*root);
}

// Gives the root, building it again whenever root_ no longer refers to an object. It goes into the
// persistent scene so that a scene load does not take a shown ad away.
GameObject& AdOverlay::Root() {
    if (GameObject* root = root_.get()) return *root;
    auto root = std::make_unique<GameObject>(kRootName);
    auto& canvas = root->AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    root->AddComponent<RectTransform>();
    GameObject& made = engine_.AddRoot(std::move(root), &engine_.persistentScene());
    root_ = &made;
    return made;
}

void AdOverlay::ShowBanner(BannerPosition position, Color background, const std::string& label,
                           std::function<void()> onClick) {
    HideBanner();
    auto banner = Element("Banner", BannerBox(position));
    AddImage(*banner, background);
    auto& button = banner->AddComponent<Button>();
    if (onClick) button.AddListener(std::move(onClick));
    // The size of -8 leaves a border of 4 units in the background colour: a 728 by 90 banner holds
    // a creative of 720 by 82.
    auto creative = Element("Creative", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}});
    // The creative lies over the banner that carries the Button, so its image takes no presses.
    AddImage(*creative, {0.98f, 0.78f, 0.18f, 1}, false);
    AddLabel(*creative, "Label", kFill, label, 30, {0.12f, 0.1f, 0.05f, 1});
    AddLabel(*creative, "Ad Mark", Box{{0, 1}, {0, 1}, {0, 1}, {6, -4}, {60, 24}}, "Ad", 18,
             {0.12f, 0.1f, 0.05f, 1}, TextAnchor::UpperLeft);
    banner->AddChild(std::move(creative));
    banner_ = &Root().AddChild(std::move(banner));
}

void AdOverlay::HideBanner() {
    if (GameObject* banner = banner_.get()) {
        // Switched off first, so it is out of sight and out of reach at once, whenever the engine
        // carries out the removal.
        banner->SetActive(false);
        engine_.Destroy(*banner);
    }
    banner_.reset();
}

bool AdOverlay::bannerVisible() const {
    return banner_ && banner_->activeInHierarchy();
}

void AdOverlay::ShowCard(Card card) {
    HideCard();
    // The dimmer covers the whole screen and takes every press, so nothing of the game below reacts.
    auto dimmer = Element("Card", kFill);
    AddImage(*dimmer, {0, 0, 0, 0.86f});
    auto panel = Element("Panel", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 760}});
    AddImage(*panel, {0.96f, 0.96f, 0.97f, 1});
    // Stretched across the 1100 wide panel less 60, so 1040 wide, and 330 high from 110 below the
    // top. On the 760 high panel its lower edge is at 320 from the bottom, clear of the body text,
    // which ends at 290.
    auto picture = Element("Picture", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, -110}, {-60, 330}});
    AddImage(*picture, card.accent);
    if (card.onClick) picture->AddComponent<Button>().AddListener(std::move(card.onClick));
    AddLabel(*picture, "Label", kFill, card.title, 56, {1, 1, 1, 1});
    panel->AddChild(std::move(picture));
    AddLabel(*panel, "Ad Mark", Box{{0, 1}, {0, 1}, {0, 1}, {30, -24}, {400, 60}}, "Advertisement", 28,
             {0.35f, 0.35f, 0.4f, 1}, TextAnchor::MiddleLeft);
    AddLabel(*panel, "Body", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 200}, {-80, 90}}, card.body, 30,
             {0.15f, 0.15f, 0.18f, 1});
    // Starts empty and is kept, so that SetCardStatus can change the line while the card is up.
    status_ = &AddLabel(*panel, "Status", Box{{0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-80, 50}}, "", 28,
                        {0.3f, 0.3f, 0.35f, 1});
    // An empty action label means a single, centred button. With two, each 400 wide and centred at
    // -220 and 220, they cover -420 to -20 and 20 to 420, which leaves a gap of 40.
    const bool twoButtons = !card.actionLabel.empty();
    AddButton(*panel, "Close",
              Box{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {twoButtons ? -220.0f : 0.0f, 36}, {400, 90}},
              {0.3f, 0.3f, 0.34f, 1}, card.closeLabel, std::move(card.onClose));
    if (twoButtons) {
        AddButton(*panel, "Action", Box{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 36}, {400, 90}}, card.accent,
                  card.actionLabel, std::move(card.onAction));
    }
    dimmer->AddChild(std::move(panel));
    card_ = &Root().AddChild(std::move(dimmer));
}

void AdOverlay::SetCardStatus(const std::string& text) {
    // Without a card there is no status line, and the call does nothing.
    if (Text* status = status_.get()) status->text = std::u16string(text.begin(), text.end());
}

void AdOverlay::HideCard() {
    if (GameObject* card = card_.get()) {
        card->SetActive(false);
        engine_.Destroy(*card);
    }
    card_.reset();
    status_.reset();
}

bool AdOverlay::cardVisible() const {
    return card_ && card_->activeInHierarchy();
}

}  // namespace platform
