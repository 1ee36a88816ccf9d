#include "engine/render/DirtyRegion.h"

namespace eng::render {

void DirtyRegion::Add(const IntRect& rect) {
    const IntRect r = rect.Intersect(limit_);
    if (r.Empty()) return;
    for (const IntRect& have : rects_)
        if (have.Contains(r)) return;
    rects_.push_back(r);
    Merge();
}

long long DirtyRegion::Area() const {
    long long area = 0;
    for (const IntRect& r : rects_)
        area += r.Area();
    return area;
}

void DirtyRegion::Merge() {
    // Two rectangles become their union when it is not much larger than the two apart: the
    // pixels drawn twice or needlessly cost less than another pass over the draw list.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects_.size() && !merged; ++j) {
                const IntRect u = rects_[i].Union(rects_[j]);
                const bool touching = !rects_[i].Intersect(rects_[j]).Empty();
                if (touching || u.Area() <= (rects_[i].Area() + rects_[j].Area()) * 5 / 4 + 4096) {
                    rects_[i] = u;
                    rects_.erase(rects_.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        if (!merged && rects_.size() > kMostRects) {
            // Too many pieces: fold the last into its neighbour.
            rects_[rects_.size() - 2] = rects_[rects_.size() - 2].Union(rects_.back());
            rects_.pop_back();
            merged = true;
        }
    }
}

}  // namespace eng::render
