#pragma once
// View trees of the level list and the two custom game setup dialogs.
namespace eng {
class Node;
class Scene;
}  // namespace eng
class UILevel;
class UITipOnePlayer;
class UITipTowPlayer;

class SetupViews {
  public:
    // "UILevel": the list "Bars" (bars are made from "Prefabs/UILevelBar"), Options and Back.
    static UILevel& BuildLevel(eng::Scene& scene);
    // "UITipOnePlayer": the drop-downs Size, Align, Difficulty, and Play, Back.
    static UITipOnePlayer& BuildOnePlayer(eng::Scene& scene);
    // "UITipTowPlayer": the drop-downs Size, Align, and Play, Back.
    static UITipTowPlayer& BuildTowPlayer(eng::Scene& scene);
    // The template "Prefabs/UILevelBar": its button ("UILevelBar" itself), "RowNum", "Grade",
    // "WinTimes", the lock marker "Lock", and under them "LevelNo" with "Goal" or "UnlockHint".
    static eng::Node& BuildLevelBar(eng::Node& parent);

    // Bars of the level list: one column of this size and gap.
    static constexpr float kBarWidth = 640.0f;
    static constexpr float kBarHeight = 88.0f;
    static constexpr float kBarGap = 6.0f;
    // Where a bar's two lines of text sit, above its middle.
    static constexpr float kBarLineRaise = 13.0f;
    static constexpr float kBarNoteRaise = -24.0f;
};
