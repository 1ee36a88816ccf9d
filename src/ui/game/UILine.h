#pragma once
// Draws the winning line over the board: a bar from the first winning cell's centre to the last
// one's, in the winner's colour, with a one-cell marker on each end.
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Node;
}

class UILine {
  public:
    // Makes, under `parent`, the bar "Prefabs/<linePreName>" (its starting edge's middle at
    // `anchoredPositionBegin`, `lineLength` long, its template height times `lineWidthPresent`
    // thick, turned `rad` degrees counter-clockwise) and two markers "Prefabs/<pointPreName>"
    // of `pointSize` at both ends. Returns the three views in that order; none when
    // `linePreName` is empty or a template is missing. Positions count from the parent's
    // top-left corner, y upward.
    static std::vector<eng::Node*> DrawLine(eng::Node& parent, const std::string& pointPreName,
                                            eng::Vec2 pointSize, const std::string& linePreName,
                                            float lineLength, float lineWidthPresent, float rad,
                                            eng::Vec2 anchoredPositionBegin,
                                            eng::Vec2 anchoredPositionEnd);

    // "(x, y)" with one decimal each.
    static std::string FormatPosition(eng::Vec2 position);

  private:
    static eng::Node* Place(eng::Node& parent, const std::string& preName, eng::Vec2 position);
};
