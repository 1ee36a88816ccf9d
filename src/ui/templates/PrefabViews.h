#pragma once
// The view templates the screens instantiate at run time, registered with eng::Resources:
// "Prefabs/UICell", "Prefabs/UILevelBar", "Prefabs/Line_blue", "Prefabs/Line_red",
// "Prefabs/Point_blue", "Prefabs/Point_red".
namespace eng {
class Node;
}

class PrefabViews {
  public:
    // Registers every template (again, if already registered).
    static void RegisterAll();

    // A board cell: a button covering it ("UICell" itself), its ground "Face", the last-move
    // mark "LastMove", the pieces "Opieces" and "Xpieces" (hidden, each with its placing sound
    // and its pop-in), the faint piece "Preview" and the evaluation label "ScoreTxt".
    static eng::Node& BuildCell(eng::Node& parent);
    // A winning line: a bar whose pivot is the middle of its left edge, kLineHeight thick (the
    // game screen scales it by cell side / 240), with the line's sound.
    static eng::Node& BuildLine(eng::Node& parent, bool blue);
    // A marker on an end of the winning line, placed by its centre, one cell large.
    static eng::Node& BuildPoint(eng::Node& parent, bool blue);

    // Thickness of the line template, for a cell of side 240.
    static constexpr float kLineHeight = 36.0f;
    // How long a new piece takes to pop in.
    static constexpr float kPopInSeconds = 0.15f;
};
