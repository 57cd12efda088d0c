/*
 * Packs all sections into one vertex buffer, noting each one's vertex range and bounding box, then
 * draws just the ranges whose box may be in view. The ranges follow one another without gaps,
 * which lets Draw join visible neighbours.
 */
#include "glrender/SectionedMesh.h"

#include <algorithm>

#include "view/Shapes.h"

namespace lapout {

void SectionedMesh::Upload(const std::vector<std::vector<float>>& sections) {
    std::vector<float> all;
    sections_.clear();
    for (const std::vector<float>& vertices : sections) {
        if (vertices.size() < Shapes::kFloatsPerVertex) continue;
        Section s;
        s.first = static_cast<int>(all.size() / Shapes::kFloatsPerVertex);
        s.count = static_cast<int>(vertices.size() / Shapes::kFloatsPerVertex);
        s.min = s.max = {vertices[0], vertices[1], vertices[2]};
        for (std::size_t i = 0; i + Shapes::kFloatsPerVertex <= vertices.size();
             i += Shapes::kFloatsPerVertex) {
            s.min = {std::min(s.min.x, vertices[i]), std::min(s.min.y, vertices[i + 1]),
                     std::min(s.min.z, vertices[i + 2])};
            s.max = {std::max(s.max.x, vertices[i]), std::max(s.max.y, vertices[i + 1]),
                     std::max(s.max.z, vertices[i + 2])};
        }
        // Copies whole vertices only, as a partial one would shift every later section.
        all.insert(all.end(), vertices.begin(),
                   vertices.begin() + static_cast<std::ptrdiff_t>(s.count) *
                                          static_cast<std::ptrdiff_t>(Shapes::kFloatsPerVertex));
        sections_.push_back(s);
    }
    mesh_.Upload(all);
}

void SectionedMesh::Draw(const Frustum& view, Vec3 offset) const {
    int first = 0, count = 0;
    for (const Section& s : sections_) {
        if (!view.MayShow(s.min + offset, s.max + offset)) continue;
        // Ranges 0+48 and 48+48 merge into 0+96. If the next section is hidden, the one at 144
        // starts a new run.
        if (count > 0 && first + count == s.first) {
            count += s.count;
            continue;
        }
        mesh_.DrawRange(first, count);
        first = s.first;
        count = s.count;
    }
    // The last run is still pending when the loop ends.
    mesh_.DrawRange(first, count);
}

}  // namespace lapout
