#include "render/draw_list.h"

namespace render {

void DrawList::Clear() {
    for (Batch& b : batches_) b.instances.clear();
    shadows_.clear();
    view = ViewPoint{};
}

std::vector<Instance>& DrawList::Into(Primitive primitive, const std::string& picture) {
    for (Batch& b : batches_)
        if (b.primitive == primitive && b.picture == picture) return b.instances;
    batches_.push_back({primitive, picture, {}});
    return batches_.back().instances;
}

std::size_t DrawList::instanceCount() const {
    std::size_t n = 0;
    for (const Batch& b : batches_) n += b.instances.size();
    return n;
}

}  // namespace render
