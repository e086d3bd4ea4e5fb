/*
 * Gathers one frame's instances into batches found by linear search, and orders each batch by
 * distance from the view's eye.
 */
#include "render/draw_list.h"

#include <algorithm>

namespace render {

void DrawList::Clear() {
    for (Batch& b : batches_) b.instances.clear();
    shadows_.clear();
    view = ViewPoint{};
}

std::vector<Instance>& DrawList::Into(Primitive primitive, const std::string& picture) {
    for (Batch& b : batches_)
        if (b.primitive == primitive && b.picture == picture) return b.instances;
    // A new batch may move the others, so a returned reference holds only until the next new
    // batch.
    batches_.push_back({primitive, picture, {}});
    return batches_.back().instances;
}

std::size_t DrawList::instanceCount() const {
    std::size_t n = 0;
    for (const Batch& b : batches_) n += b.instances.size();
    return n;
}

void DrawList::SortNearFirst() {
    const glm::vec3 eye = view.eye;
    // Squared distance gives the same order without a root: an offset of (3, 0, 4) gives 25.
    const auto far = [&eye](const Instance& i) {
        const glm::vec3 d = glm::vec3(i.world[3]) - eye;
        return glm::dot(d, d);
    };
    for (Batch& b : batches_)
        std::sort(b.instances.begin(), b.instances.end(),
                  [&far](const Instance& x, const Instance& y) { return far(x) < far(y); });
}

}  // namespace render
