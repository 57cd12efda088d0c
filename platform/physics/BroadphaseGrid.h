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
// A course is static and compact, and every runner queries it several times a
// frame, so the cells are a flat array over the area the boxes cover (grown as
// boxes arrive, up to kMaxFlatCells cells) rather than a hash map; a cell
// outside that area (a box placed very far from the rest) lives in a hash map.
// Cell entries carry a copy of their box, so a query reads one contiguous list
// per cell, and a box spanning several visited cells is reported only from the
// first of them, so no per-query marks are written. Each box remembers where
// its entries sit, so removing it takes time in the cells it covers, not in
// the boxes that share them (closing a scene removes every box).
//
// Results are sorted by slot, so storage layout never reaches the caller.
// Not thread-safe.
class BroadphaseGrid {
  public:
    static constexpr std::int64_t kMaxCellsPerBox = 1024;
    static constexpr std::int64_t kMaxQueryCells = 1024;
    // About 6 MB of empty cells at most.
    static constexpr std::int64_t kMaxFlatCells = std::int64_t{1} << 18;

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
        bool Contains(const CellRange& o) const {
            return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1;
        }
    };
    struct Entry {
        Aabb box;
        std::uint32_t slot;
        // The box's lowest cell: a query reports the box only from the first
        // cell it shares with the box.
        std::int32_t x0, y0;
    };
    using Cell = std::vector<Entry>;  // in no particular order
    struct Record {
        Aabb box;
        CellRange range{};
        bool inserted = false;
        bool oversized = false;
        // Where the box's entry sits in each cell of its range, row by row
        // (see PositionIn); for an oversized box, its index in oversized_.
        std::vector<std::uint32_t> at;
    };

    CellRange RangeOf(const Aabb& box) const {
        return {CellCoord(box.min.x), CellCoord(box.min.y), CellCoord(box.max.x),
                CellCoord(box.max.y)};
    }
    // Any non-decreasing map from coordinates to cells keeps the grid correct
    // (two boxes that share a coordinate share that coordinate's cell); a float
    // product and a truncation with a fix-up are that, and far cheaper than a
    // double floor division. Clamped well inside int32 so that range
    // arithmetic cannot overflow; boxes that far out share the edge cells.
    std::int32_t CellCoord(float v) const {
        constexpr float kLimit = 1073741824.0f;  // 2^30
        float scaled = v * inverseCellSize_;
        if (!(scaled > -kLimit)) scaled = -kLimit;
        if (scaled > kLimit) scaled = kLimit;
        std::int32_t c = static_cast<std::int32_t>(scaled);
        if (static_cast<float>(c) > scaled) --c;
        return c;
    }
    // The index in `r.at` of cell (cx, cy) of its range.
    static std::size_t PositionIn(const Record& r, std::int32_t cx, std::int32_t cy) {
        return static_cast<std::size_t>(cy - r.range.y0) *
                   static_cast<std::size_t>(r.range.x1 - r.range.x0 + 1) +
               static_cast<std::size_t>(cx - r.range.x0);
    }
    // Removes entry `index` of `cell` (cx, cy) by moving the last one into
    // its place, and tells the moved box where its entry now is.
    void RemoveEntry(Cell& cell, std::uint32_t index, std::int32_t cx, std::int32_t cy);
    // Appends the boxes of one cell that overlap or touch `region` and are
    // first seen in this cell of the query range `q`.
    static void CollectFrom(const Cell& cell, std::int32_t cx, std::int32_t cy, const CellRange& q,
                            const Aabb& region, std::vector<std::uint32_t>& out) {
        for (const Entry& e : cell) {
            if ((e.x0 > q.x0 ? e.x0 : q.x0) != cx || (e.y0 > q.y0 ? e.y0 : q.y0) != cy) continue;
            if (e.box.OverlapsOrTouches(region)) out.push_back(e.slot);
        }
    }
    static std::uint64_t Key(std::int32_t cx, std::int32_t cy);
    bool InFlat(std::int32_t cx, std::int32_t cy) const {
        return cx >= flat_.x0 && cx <= flat_.x1 && cy >= flat_.y0 && cy <= flat_.y1;
    }
    std::size_t FlatIndex(std::int32_t cx, std::int32_t cy) const {
        return static_cast<std::size_t>(cy - flat_.y0) * static_cast<std::size_t>(flatWidth_) +
               static_cast<std::size_t>(cx - flat_.x0);
    }
    Cell& CellFor(std::int32_t cx, std::int32_t cy);
    const Cell* FindCell(std::int32_t cx, std::int32_t cy) const;
    // Makes the flat area cover `range` too, if that stays within kMaxFlatCells.
    void GrowFlatArea(const CellRange& range);

    float cellSize_;
    float inverseCellSize_;
    CellRange flat_{0, 0, -1, -1};  // empty until the first box
    std::int32_t flatWidth_ = 0;
    std::vector<Cell> flatCells_;
    std::unordered_map<std::uint64_t, Cell> farCells_;
    std::vector<std::uint32_t> oversized_;
    std::vector<Record> records_;
};

}  // namespace lapout
