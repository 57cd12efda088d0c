#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/Aabb.h"

namespace lapout {

// Uniform grid over x and y (the side-view plane; depth is ignored) that finds
// the boxes near a region without looking at boxes far away. Each box is listed
// in every cell it covers. Two escape hatches keep degenerate input cheap:
// a box covering more than kMaxCellsPerBox cells goes to a short "oversized"
// list checked by every query (a kilometre-long floor), and a query region
// covering more than kMaxQueryCells cells scans every box instead (a teleport-
// sized move). Neither happens for runner-sized moves on a normal course.
//
// Results are sorted by slot, so hash-map layout never reaches the caller.
// Not thread-safe: queries share a scratch stamp.
class BroadphaseGrid {
public:
    static constexpr std::int64_t kMaxCellsPerBox = 1024;
    static constexpr std::int64_t kMaxQueryCells = 1024;

    // Throws std::invalid_argument unless cellSize is finite and positive.
    explicit BroadphaseGrid(float cellSize);

    // `slot` is the caller's small dense index. Inserting a slot twice, or
    // removing one that is not in the grid, throws std::logic_error.
    void Insert(std::uint32_t slot, const Aabb& box);
    void Remove(std::uint32_t slot);
    bool Holds(std::uint32_t slot) const;

    // Replaces `out` with the slots whose box overlaps or touches `region`,
    // ascending.
    void Query(const Aabb& region, std::vector<std::uint32_t>& out) const;

    float CellSize() const { return cellSize_; }

private:
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
        std::int64_t Count() const {
            return (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1);
        }
    };
    struct Record {
        Aabb box;
        bool inserted = false;
        bool oversized = false;
        std::uint32_t stamp = 0;
    };

    CellRange RangeOf(const Aabb& box) const;
    std::int32_t CellCoord(float v) const;
    static std::uint64_t Key(std::int32_t cx, std::int32_t cy);
    void Visit(std::uint32_t slot, const Aabb& region, std::vector<std::uint32_t>& out) const;

    float cellSize_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> oversized_;
    // Mutable so that const queries can mark slots already visited.
    mutable std::vector<Record> records_;
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace lapout
