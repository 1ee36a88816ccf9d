/*
 * Sorts samples into logarithmic buckets and reads percentiles back by walking the counts, with
 * the exact smallest and largest kept beside them to bound the answer.
 */
#include "app/DecisionHistogram.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale spans a factor of 1e12, and ln(1e12) / ln(1.01) is about 2776.9, which gives 2777
// buckets.
std::size_t BucketCount() {
    return std::size_t(
        std::ceil(std::log(DecisionHistogram::kMaxMicros / DecisionHistogram::kMinMicros) /
                  std::log(DecisionHistogram::kGrowth)));
}

}  // namespace

DecisionHistogram::DecisionHistogram() : counts_(BucketCount(), 0) {}

std::size_t DecisionHistogram::BucketOf(double micros) const {
    if (!(micros > kMinMicros)) return 0;  // NaN included
    const double index = std::floor(std::log(micros / kMinMicros) / std::log(kGrowth));
    return std::min(counts_.size() - 1, std::size_t(index));
}

void DecisionHistogram::Add(double micros) {
    counts_[BucketOf(micros)] += 1;
    // The first sample replaces the initial 0, which would otherwise remain the minimum; count_
    // must therefore be raised last.
    smallest_ = count_ == 0 ? micros : std::min(smallest_, micros);
    largest_ = count_ == 0 ? micros : std::max(largest_, micros);
    count_ += 1;
}

void DecisionHistogram::Merge(const DecisionHistogram& other) {
    // An empty histogram's smallest_ of 0 would wrongly lower the minimum here.
    if (other.count_ == 0) return;
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] += other.counts_[i];
    smallest_ = count_ == 0 ? other.smallest_ : std::min(smallest_, other.smallest_);
    largest_ = count_ == 0 ? other.largest_ : std::max(largest_, other.largest_);
    count_ += other.count_;
}

double DecisionHistogram::Percentile(double fraction) const {
    if (count_ == 0) return 0.0;
    const double rank = std::ceil(fraction * double(count_));
    // Ranks count from 1: half of 5 samples gives 2.5, so the third is wanted.
    const std::uint64_t wanted = rank < 1.0 ? 1 : std::min(count_, std::uint64_t(rank));
    std::uint64_t seen = 0;
    std::size_t bucket = 0;
    while (bucket + 1 < counts_.size() && seen + counts_[bucket] < wanted)
        seen += counts_[bucket++];
    // The bucket's geometric middle, but never outside what was seen.
    const double middle = kMinMicros * std::pow(kGrowth, double(bucket) + 0.5);
    return std::clamp(middle, smallest_, largest_);
}
