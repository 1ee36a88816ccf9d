#pragma once
// The parts of a frame that must be drawn again: a few rectangles, merged where they overlap or
// lie close, so that redrawing them costs about the pixels that changed and no more.
#include <vector>

#include "engine/render/PixelTarget.h"

namespace eng::render {

class DirtyRegion {
  public:
    static constexpr std::size_t kMostRects = 8;

    // Adds `rect` (clipped to `limit`); nothing for an empty one.
    void Add(const IntRect& rect);
    void SetLimit(const IntRect& limit) { limit_ = limit; }
    bool Empty() const { return rects_.empty(); }
    // Disjoint-enough rectangles covering everything added, at most kMostRects of them.
    const std::vector<IntRect>& Rects() const { return rects_; }
    long long Area() const;
    void Clear() { rects_.clear(); }

  private:
    void Merge();

    IntRect limit_{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    std::vector<IntRect> rects_;
};

}  // namespace eng::render
