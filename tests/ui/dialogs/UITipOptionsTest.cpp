// The options dialog: switches set from the saved settings at its first start, and every change
// logged, saved and applied.
#include "ui/dialogs/UITipOptions.h"

#include "data/DataSetting.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/widgets/Toggle.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/game/UIGame.h"

namespace {

// The options dialog in the whole game.
class UITipOptionsTest : public GameSceneTest {};
// The options dialog with its views missing.
class UITipOptionsAlone : public SceneTest {};

using Strings = std::vector<std::string>;

// The switch lines among what was logged (the settings service writes its own lines too).
Strings SwitchLines(const Strings& lines) {
    Strings out;
    for (const auto& line : lines)
        if (line.rfind("Toggle", 0) == 0) out.push_back(line);
    return out;
}

struct FirstStart {
    bool savedMusic;
    bool savedSound;
    Strings lines;
};

void PrintTo(const FirstStart& c, std::ostream* os) {
    *os << "music " << c.savedMusic << ", sound " << c.savedSound;
}

class OptionsFirstStart : public GameSceneTest, public ::testing::WithParamInterface<FirstStart> {};

TEST_P(OptionsFirstStart, SwitchesTakeTheSavedSettingsAndRunTheHandlerOnlyWhenTheyDiffer) {
    const FirstStart& c = GetParam();
    DataSetting::Instance()->SetGameMusic(c.savedMusic);
    DataSetting::Instance()->SetGameSound(c.savedSound);
    BuildAndStart();
    Click("UIMenu/Options");
    eng::log::ClearCapture();
    Settle();
    ASSERT_EQ(Dialogs(), Strings{"UITipOptions"});
    EXPECT_EQ(SwitchLines(Lines()), c.lines);
    EXPECT_EQ(ctrl->uiTipOptions->ToggleMusic->IsOn(), c.savedMusic);
    EXPECT_EQ(ctrl->uiTipOptions->ToggleSound->IsOn(), c.savedSound);
    EXPECT_EQ(DataSetting::Instance()->GetGameMusic(), c.savedMusic);
    EXPECT_EQ(ctrl->mAudioMusic->Enabled(), c.savedMusic);
    EXPECT_EQ(ctrl->mAudioSound->Enabled(), c.savedSound);
}

INSTANTIATE_TEST_SUITE_P(
    Saved, OptionsFirstStart,
    ::testing::Values(
        FirstStart{true, true, {"ToggleMusic is True", "ToggleSound is True"}},
        FirstStart{
            false, true, {"ToggleMusic is False", "ToggleMusic is False", "ToggleSound is True"}},
        FirstStart{false,
                   false,
                   {"ToggleMusic is False", "ToggleMusic is False", "ToggleSound is False",
                    "ToggleSound is False"}}));

TEST_F(UITipOptionsTest, ClickingASwitchLogsSavesAndAppliesIt) {
    BuildAndStart();
    Click("UIMenu/Options");
    Settle();
    const std::string before = eng::PreferenceStore::Current().GetString("DataSettingSave");
    eng::log::ClearCapture();
    Click("UITipOptions/Music");
    EXPECT_EQ(SwitchLines(Lines()), Strings{"ToggleMusic is False"});
    EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
    EXPECT_FALSE(ctrl->mAudioMusic->Enabled());
    EXPECT_NE(eng::PreferenceStore::Current().GetString("DataSettingSave"), before);
    eng::log::ClearCapture();
    Click("UITipOptions/Sound");
    Click("UITipOptions/Music");
    EXPECT_EQ(SwitchLines(Lines()), (Strings{"ToggleSound is False", "ToggleMusic is True"}));
    EXPECT_TRUE(ctrl->mAudioMusic->Enabled());
    EXPECT_FALSE(ctrl->mAudioSound->Enabled());
    EXPECT_FALSE(DataSetting::Instance()->GetGameSound());
}

TEST_F(UITipOptionsTest, TheSwitchesAreSetOnlyAtTheFirstStart) {
    BuildAndStart();
    Click("UIMenu/Options");
    Settle();
    Key(eng::Key::back);
    Settle();
    // A change made elsewhere is not read again when the dialog opens a second time.
    DataSetting::Instance()->SetGameMusic(false);
    eng::log::ClearCapture();
    Click("UIMenu/Options");
    Settle();
    EXPECT_EQ(SwitchLines(Lines()), Strings{});
    EXPECT_TRUE(ctrl->uiTipOptions->ToggleMusic->IsOn());
}

TEST_F(UITipOptionsTest, OptionsOverTheGameTurnSoundOffAtOnceAndLeaveTheGameOpen) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(3, 3, Define::LevelGrade::easy));
    Settle();
    Click("UIGame/Options");
    Settle();
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipOptions"}));
    EXPECT_EQ(ctrl->uiTipOptions->LastDialog(), nullptr);
    // The options lie over the game screen: its controls beneath take no click.
    Click("UIGame/Back");
    EXPECT_EQ(Dialogs(), (Strings{"UIGame", "UITipOptions"}));
    Click("UITipOptions/Sound");
    EXPECT_FALSE(ctrl->mAudioSound->Enabled());
    Click("UITipOptions/Back");
    Settle();
    EXPECT_EQ(Dialogs(), Strings{"UIGame"});
}

TEST_F(UITipOptionsAlone, AMissingSwitchIsSkipped) {
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    auto& root = scene.CreateNode("UITipOptions");
    auto& sound = root.CreateChild("Sound").AddComponent<eng::Toggle>();
    auto& options = root.AddComponent<UITipOptions>();
    options.ToggleSound = &sound;
    Frames(1);
    EXPECT_EQ(SwitchLines(Lines()), Strings{"ToggleSound is True"});
}

// The caption under the switches tells a player without a sound output why nothing sounds; it
// is not shown while the output is in use or not looked for yet (headless).
TEST_F(UITipOptionsTest, SaysNoSoundDeviceFoundOnlyWhenNoOutputCouldBeOpened) {
    BuildAndStart();
    for (const auto output :
         {eng::Audio::Output::unknown, eng::Audio::Output::ready, eng::Audio::Output::missing}) {
        eng::Audio::SetOutput(output);
        Click("UIMenu/Options");
        Settle();
        EXPECT_EQ(At("UITipOptions/NoSoundDevice").ActiveInHierarchy(),
                  output == eng::Audio::Output::missing);
        Key(eng::Key::back);
        Settle();
    }
    eng::Audio::SetOutput(eng::Audio::Output::unknown);
}

}  // namespace
