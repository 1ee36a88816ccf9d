#pragma once
// Decision times in constant memory, however many rounds are played: a histogram of buckets on a
// logarithmic scale from 1 ns to 1000 s, each 1 % wider than the one before. A percentile read
// from it is within 0.5 % of the exact nearest-rank value of the same samples (and exact when
// all samples are equal); samples outside the scale count in its end buckets.
#include <cstdint>
#include <vector>

class DecisionHistogram {
  public:
    static constexpr double kMinMicros = 0.001;
    static constexpr double kMaxMicros = 1e9;
    static constexpr double kGrowth = 1.01;
    // The largest relative error of a percentile within the scale: half a bucket, geometrically.
    static constexpr double kRelativeError = 0.005;

    DecisionHistogram();

    // Counts one decision that took `micros` microseconds.
    void Add(double micros);
    // Counts every decision `other` counted, as if each had been added here.
    void Merge(const DecisionHistogram& other);
    std::uint64_t Count() const { return count_; }
    // The largest sample, exactly; 0 when there are none.
    double Max() const { return largest_; }
    // The value below which `fraction` of the samples lie (nearest rank), within kRelativeError;
    // 0 when there are none.
    double Percentile(double fraction) const;

  private:
    std::size_t BucketOf(double micros) const;

    std::vector<std::uint64_t> counts_;  // sized once, never grown
    std::uint64_t count_ = 0;
    double smallest_ = 0.0;
    double largest_ = 0.0;
};
