#include "missions/level_instructions_manager.h"

#include "mission_world.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

namespace game::missions_test {
namespace {

struct PanelWorld : MissionWorld {
    GameObject* panel = nullptr;
    platform::Text* text = nullptr;
    LevelInstructionsManager* instructions = nullptr;

    PanelWorld() {
        panel = &engine.CreateGameObject("Instructions Panel");
        panel->transform().SetLocalScale({0, 0, 0});
        text = &engine.CreateGameObject("Text").AddComponent<platform::Text>();
        text->text = u"left over";
        instructions = &engine.CreateGameObject("Instructions").AddComponent<LevelInstructionsManager>();
        instructions->instructionTextDelay = 0.09f;  // ends between frames, so each unit takes 5
        instructions->instructionsText = text;
        instructions->instructionsPanel = panel;
        Frames(1);
    }
    float Scale() const { return panel->transform().localScale().x; }
};

TEST(LevelInstructionsManager, TypesOneSixteenBitUnitAtATimeThenShutsThePanelThreeSecondsLater) {
    PanelWorld w;
    // A face outside the basic plane is two units: the first half shows on its own for one delay.
    const std::u16string typed = u"A\U0001F600B";
    ASSERT_EQ(typed.size(), 4u);
    w.instructions->ShowInstruction(typed);
    w.Frames(1);
    EXPECT_EQ(w.Scale(), 1);  // open at the tween's first step, not eased towards it
    EXPECT_TRUE(w.instructions->panelStatus);
    std::vector<std::u16string> seen{w.text->text};
    for (int step = 0; step < 3; ++step) {
        w.Frames(5);  // 0.1 s
        seen.push_back(w.text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"A", typed.substr(0, 2), typed.substr(0, 3), typed}));
    w.Frames(150);  // the last delay, then short of 3 s
    EXPECT_EQ(w.Scale(), 1);
    w.Frames(8);
    EXPECT_EQ(w.Scale(), 0);
    EXPECT_FALSE(w.instructions->panelStatus);
    EXPECT_EQ(w.text->text, typed);  // shut, not cleared
}

TEST(LevelInstructionsManager, ANewTextStopsTheOneBeingTypedAndKeepsThePanelOpenForItself) {
    PanelWorld w;
    w.instructions->ShowInstruction(u"x");
    w.Frames(10);  // "x" typed and on show
    const platform::SequenceHandle first = w.instructions->instructionRoutine;
    w.instructions->ShowInstruction(u"ab");
    EXPECT_FALSE(w.instructions->IsSequenceRunning(first));
    w.Frames(1);
    EXPECT_EQ(w.text->text, u"a");
    w.Frames(150);  // past the moment "x" would have shut the panel, short of the end of "ab"
    EXPECT_EQ(w.text->text, u"ab");
    EXPECT_EQ(w.Scale(), 1);
    w.Frames(12);
    EXPECT_EQ(w.Scale(), 0);
}

TEST(LevelInstructionsManager, AnEmptyTextOpensAnEmptyPanelForThreeSeconds) {
    PanelWorld w;
    w.instructions->ShowInstruction(u"");
    w.Frames(1);
    EXPECT_EQ(w.text->text, u"");
    EXPECT_EQ(w.Scale(), 1);
    w.Frames(147);
    EXPECT_EQ(w.Scale(), 1);
    w.Frames(5);
    EXPECT_EQ(w.Scale(), 0);
}

TEST(LevelInstructionsManager, TheToggleSnapsThePanelEachWay) {
    PanelWorld w;
    w.instructions->TogglePanel();
    w.Frames(1);
    EXPECT_EQ(w.Scale(), 1);
    w.instructions->TogglePanel();
    w.Frames(1);
    EXPECT_EQ(w.Scale(), 0);
    EXPECT_FALSE(w.instructions->panelStatus);
}

}  // namespace
}  // namespace game::missions_test
