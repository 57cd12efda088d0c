#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lapout {

namespace {
// Cell coordinates are clamped well inside int32 so that range arithmetic
// cannot overflow; boxes that far out simply share the edge cells.
constexpr double kCoordLimit = 1 << 30;
}  // namespace

BroadphaseGrid::BroadphaseGrid(float cellSize) : cellSize_(cellSize) {
    if (!std::isfinite(cellSize) || cellSize <= 0.0f) {
        throw std::invalid_argument("BroadphaseGrid: cell size must be finite and positive");
    }
}

std::int32_t BroadphaseGrid::CellCoord(float v) const {
    const double c = std::floor(static_cast<double>(v) / static_cast<double>(cellSize_));
    return static_cast<std::int32_t>(std::clamp(c, -kCoordLimit, kCoordLimit));
}

BroadphaseGrid::CellRange BroadphaseGrid::RangeOf(const Aabb& box) const {
    return {CellCoord(box.min.x), CellCoord(box.min.y), CellCoord(box.max.x),
            CellCoord(box.max.y)};
}

std::uint64_t BroadphaseGrid::Key(std::int32_t cx, std::int32_t cy) {
    return (std::uint64_t{static_cast<std::uint32_t>(cx)} << 32) |
           std::uint64_t{static_cast<std::uint32_t>(cy)};
}

bool BroadphaseGrid::Holds(std::uint32_t slot) const {
    return slot < records_.size() && records_[slot].inserted;
}

void BroadphaseGrid::Insert(std::uint32_t slot, const Aabb& box) {
    if (Holds(slot)) throw std::logic_error("BroadphaseGrid::Insert: slot already in the grid");
    if (slot >= records_.size()) records_.resize(std::size_t{slot} + 1);
    Record& r = records_[slot];
    r.box = box;
    r.inserted = true;
    const CellRange range = RangeOf(box);
    r.oversized = range.Count() > kMaxCellsPerBox;
    if (r.oversized) {
        oversized_.push_back(slot);
        return;
    }
    for (std::int32_t cy = range.y0; cy <= range.y1; ++cy) {
        for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) {
            cells_[Key(cx, cy)].push_back(slot);
        }
    }
}

void BroadphaseGrid::Remove(std::uint32_t slot) {
    if (!Holds(slot)) throw std::logic_error("BroadphaseGrid::Remove: slot is not in the grid");
    Record& r = records_[slot];
    r.inserted = false;
    if (r.oversized) {
        oversized_.erase(std::find(oversized_.begin(), oversized_.end(), slot));
        return;
    }
    const CellRange range = RangeOf(r.box);
    for (std::int32_t cy = range.y0; cy <= range.y1; ++cy) {
        for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) {
            auto it = cells_.find(Key(cx, cy));
            std::vector<std::uint32_t>& list = it->second;
            list.erase(std::find(list.begin(), list.end(), slot));
            if (list.empty()) cells_.erase(it);
        }
    }
}

void BroadphaseGrid::Visit(std::uint32_t slot, const Aabb& region,
                           std::vector<std::uint32_t>& out) const {
    Record& r = records_[slot];
    if (r.stamp == stamp_) return;
    r.stamp = stamp_;
    if (r.box.OverlapsOrTouches(region)) out.push_back(slot);
}

void BroadphaseGrid::Query(const Aabb& region, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (++stamp_ == 0) {
        // The stamp wrapped: forget every old mark so none can match by accident.
        for (Record& r : records_) r.stamp = 0;
        stamp_ = 1;
    }
    const CellRange range = RangeOf(region);
    if (range.Count() > kMaxQueryCells) {
        for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
            if (records_[slot].inserted) Visit(slot, region, out);
        }
        return;  // already ascending
    }
    for (std::int32_t cy = range.y0; cy <= range.y1; ++cy) {
        for (std::int32_t cx = range.x0; cx <= range.x1; ++cx) {
            auto it = cells_.find(Key(cx, cy));
            if (it == cells_.end()) continue;
            for (std::uint32_t slot : it->second) Visit(slot, region, out);
        }
    }
    for (std::uint32_t slot : oversized_) Visit(slot, region, out);
    std::sort(out.begin(), out.end());
}

}  // namespace lapout
