/*
 * Keeps boxes findable by cell while they come and go. Insert files a box either in the oversized
 * list or, after growing the flat area, in each cell it covers, and notes in its record where each
 * entry landed. Remove uses those notes to go straight to the entries, so whatever moves an entry
 * within a list must update the record of the box it belongs to. Query reads the cells, or all
 * records for a huge region, and does not change the grid.
 */
#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lapout {

namespace {
// Cell coordinates are clamped well inside int32 so that range arithmetic
// cannot overflow; boxes that far out simply share the edge cells.
constexpr std::int32_t kCoordLimit = 1 << 30;
// Spare cells added on a side the flat area grows towards, so that a course
// built piece by piece regrows the area a few times only.
constexpr std::int64_t kMinGrowth = 4;

std::int32_t ClampCoord(std::int64_t c) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(c, -kCoordLimit, kCoordLimit));
}
}  // namespace

BroadphaseGrid::BroadphaseGrid(float cellSize)
    : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize) {
    // The inverse is checked as well because a tiny positive size such as 1e-39 passes the first
    // two tests, yet its inverse overflows to infinity.
    if (!std::isfinite(cellSize) || cellSize <= 0.0f || !std::isfinite(inverseCellSize_)) {
        throw std::invalid_argument("BroadphaseGrid: cell size must be finite and positive");
    }
}

std::uint64_t BroadphaseGrid::Key(std::int32_t cx, std::int32_t cy) {
    // The casts to unsigned 32 bits come before the widening so that a negative cy does not
    // sign-extend over the cx half: (-1, 2) gives 0xffffffff00000002.
    return (std::uint64_t{static_cast<std::uint32_t>(cx)} << 32) |
           std::uint64_t{static_cast<std::uint32_t>(cy)};
}

bool BroadphaseGrid::Holds(std::uint32_t slot) const {
    return slot < records_.size() && records_[slot].inserted;
}

BroadphaseGrid::Cell& BroadphaseGrid::CellFor(std::int32_t cx, std::int32_t cy) {
    if (InFlat(cx, cy)) return flatCells_[FlatIndex(cx, cy)];
    // Creates the far cell when it does not exist yet; FindCell is the lookup that leaves the map
    // alone.
    return farCells_[Key(cx, cy)];
}

const BroadphaseGrid::Cell* BroadphaseGrid::FindCell(std::int32_t cx, std::int32_t cy) const {
    if (InFlat(cx, cy)) return &flatCells_[FlatIndex(cx, cy)];
    if (farCells_.empty()) return nullptr;
    auto it = farCells_.find(Key(cx, cy));
    return it == farCells_.end() ? nullptr : &it->second;
}

// Cells are moved whole, with their entries in the same order, so the positions stored in the
// records stay valid across a regrowth.
void BroadphaseGrid::GrowFlatArea(const CellRange& range) {
    const bool empty = flat_.x1 < flat_.x0;
    if (!empty && flat_.Contains(range)) return;
    const CellRange tight =
        empty ? range
              : CellRange{std::min(flat_.x0, range.x0), std::min(flat_.y0, range.y0),
                          std::max(flat_.x1, range.x1), std::max(flat_.y1, range.y1)};
    // For a first box covering x 0 to 1 and y 0 to 0, both spares are 4, so the area becomes x -4
    // to 5 and y -4 to 4, 90 cells. Later growth adds half the new extent when that is more than
    // 4.
    const std::int64_t spareX = std::max(kMinGrowth, (std::int64_t{tight.x1} - tight.x0 + 1) / 2);
    const std::int64_t spareY = std::max(kMinGrowth, (std::int64_t{tight.y1} - tight.y0 + 1) / 2);
    CellRange grown = tight;
    if (empty || range.x0 < flat_.x0) grown.x0 = ClampCoord(tight.x0 - spareX);
    if (empty || range.x1 > flat_.x1) grown.x1 = ClampCoord(tight.x1 + spareX);
    if (empty || range.y0 < flat_.y0) grown.y0 = ClampCoord(tight.y0 - spareY);
    if (empty || range.y1 > flat_.y1) grown.y1 = ClampCoord(tight.y1 + spareY);
    CellRange next = grown;
    // Spare cells are given up before the growth itself: 500 by 500 cells fit, but with 250 spare
    // columns they would not.
    if (next.Count() > kMaxFlatCells) next = tight;
    if (next.Count() > kMaxFlatCells) return;  // the far cells take what lies outside

    const std::int32_t width = next.x1 - next.x0 + 1;
    std::vector<Cell> cells(static_cast<std::size_t>(next.Count()));
    auto indexIn = [&](std::int32_t cx, std::int32_t cy) {
        return static_cast<std::size_t>(cy - next.y0) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(cx - next.x0);
    };
    // On the first growth the old area is the empty range 0 to -1, so this loop does not run.
    for (std::int32_t cy = flat_.y0; cy <= flat_.y1; ++cy) {
        for (std::int32_t cx = flat_.x0; cx <= flat_.x1; ++cx) {
            cells[indexIn(cx, cy)] = std::move(flatCells_[FlatIndex(cx, cy)]);
        }
    }
    // Far cells that the new area covers must move into it, because lookups try the flat area
    // first and would no longer reach them in the map.
    for (auto it = farCells_.begin(); it != farCells_.end();) {
        const auto cx = static_cast<std::int32_t>(static_cast<std::uint32_t>(it->first >> 32));
        const auto cy =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(it->first & 0xffffffffu));
        if (next.Contains({cx, cy, cx, cy})) {
            cells[indexIn(cx, cy)] = std::move(it->second);
            it = farCells_.erase(it);
        } else {
            ++it;
        }
    }
    flatCells_ = std::move(cells);
    flat_ = next;
    flatWidth_ = width;
}

void BroadphaseGrid::Insert(std::uint32_t slot, const Aabb& box) {
    if (Holds(slot)) throw std::logic_error("BroadphaseGrid::Insert: slot already in the grid");
    // Storage follows the highest slot number, not the number of boxes, which is why slots should
    // be dense.
    if (slot >= records_.size()) records_.resize(std::size_t{slot} + 1);
    Record& r = records_[slot];
    r.box = box;
    r.inserted = true;
    r.range = RangeOf(box);
    r.oversized = r.range.Count() > kMaxCellsPerBox;
    // Settled before the flat area grows, so a huge box does not stretch it.
    if (r.oversized) {
        r.at.assign(1, static_cast<std::uint32_t>(oversized_.size()));
        oversized_.push_back(slot);
        return;
    }
    // Has to come before any cell is fetched, since growing replaces the flat array and moves far
    // cells.
    GrowFlatArea(r.range);
    r.at.resize(static_cast<std::size_t>(r.range.Count()));
    const Entry entry{box, slot, r.range.x0, r.range.y0};
    for (std::int32_t cy = r.range.y0; cy <= r.range.y1; ++cy) {
        for (std::int32_t cx = r.range.x0; cx <= r.range.x1; ++cx) {
            Cell& cell = CellFor(cx, cy);
            // The size before the push is the index the new entry is about to get.
            r.at[PositionIn(r, cx, cy)] = static_cast<std::uint32_t>(cell.size());
            cell.push_back(entry);
        }
    }
}

void BroadphaseGrid::RemoveEntry(Cell& cell, std::uint32_t index, std::int32_t cx,
                                 std::int32_t cy) {
    // Removing index 1 of 4 puts entry 3 at index 1 and sets the moved box's position for this
    // cell to 1. The last entry needs no move, only the pop.
    if (index + 1 != cell.size()) {
        cell[index] = cell.back();
        Record& moved = records_[cell[index].slot];
        moved.at[PositionIn(moved, cx, cy)] = index;
    }
    cell.pop_back();
}

void BroadphaseGrid::Remove(std::uint32_t slot) {
    if (!Holds(slot)) throw std::logic_error("BroadphaseGrid::Remove: slot is not in the grid");
    Record& r = records_[slot];
    r.inserted = false;
    if (r.oversized) {
        const std::uint32_t index = r.at.front();
        // Same swap with the last element as in RemoveEntry, with the single position kept in
        // at.front().
        if (index + 1 != oversized_.size()) {
            oversized_[index] = oversized_.back();
            records_[oversized_[index]].at.front() = index;
        }
        oversized_.pop_back();
        return;
    }
    for (std::int32_t cy = r.range.y0; cy <= r.range.y1; ++cy) {
        for (std::int32_t cx = r.range.x0; cx <= r.range.x1; ++cx) {
            const bool far = !InFlat(cx, cy);
            Cell& cell = CellFor(cx, cy);
            RemoveEntry(cell, r.at[PositionIn(r, cx, cy)], cx, cy);
            // Emptied far cells are dropped so the map does not fill with unused keys; this comes
            // last because it ends the life of the cell reference. Flat cells stay in place,
            // empty.
            if (far && cell.empty()) farCells_.erase(Key(cx, cy));
        }
    }
}

void BroadphaseGrid::Query(const Aabb& region, std::vector<std::uint32_t>& out) const {
    out.clear();
    const CellRange q = RangeOf(region);
    // A region of 32 by 32 cells still goes through the grid; 33 by 32 makes 1056 and scans the
    // records.
    if (q.Count() > kMaxQueryCells) {
        for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
            const Record& r = records_[slot];
            if (r.inserted && r.box.OverlapsOrTouches(region)) out.push_back(slot);
        }
        return;  // already ascending
    }
    if (flat_.Contains(q)) {
        // The usual case: the whole region lies over the flat area.
        const std::size_t columns = static_cast<std::size_t>(q.x1 - q.x0) + 1;
        for (std::int32_t cy = q.y0; cy <= q.y1; ++cy) {
            // Cells of one row are adjacent, so the index is computed once per row and no cell
            // needs a bounds or map lookup.
            const Cell* row = &flatCells_[FlatIndex(q.x0, cy)];
            for (std::size_t i = 0; i < columns; ++i) {
                if (!row[i].empty())
                    CollectFrom(row[i], q.x0 + static_cast<std::int32_t>(i), cy, q, region, out);
            }
        }
    } else {
        for (std::int32_t cy = q.y0; cy <= q.y1; ++cy) {
            for (std::int32_t cx = q.x0; cx <= q.x1; ++cx) {
                const Cell* cell = FindCell(cx, cy);
                if (cell != nullptr) CollectFrom(*cell, cx, cy, q, region, out);
            }
        }
    }
    // Oversized boxes are in no cell, so this pass cannot report a slot twice.
    for (std::uint32_t slot : oversized_) {
        if (records_[slot].box.OverlapsOrTouches(region)) out.push_back(slot);
    }
    // Cells keep no order (removal moves entries), so the few hits are sorted.
    if (out.size() > 1) std::sort(out.begin(), out.end());
}

}  // namespace lapout
