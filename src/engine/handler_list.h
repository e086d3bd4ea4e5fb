#pragma once
// The components one pass of handlers goes to, in scene order then creation order. The engine keeps
// it as components are enabled and disabled, so a pass visits only those it calls, however many
// the scene holds; its handlers may change the list while it is walked.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

class HandlerList {
public:
    // order is the component's place in scene order then creation order; no two share one.
    void Insert(Component& component, std::uint64_t order) {
        auto at = Find(order);
        if (at != entries_.end() && at->order == order) {
            if (!at->component) --removed_;
            at->component = &component;
            return;
        }
        entries_.insert(at, {order, &component});
        ++shifts_;
    }
    // The entry stays as a gap until the next walk ends, so that taking a whole scene out, or each
    // member in turn during a walk, costs no shifting of the rest.
    void Remove(std::uint64_t order) {
        auto at = Find(order);
        if (at == entries_.end() || at->order != order || !at->component) return;
        at->component = nullptr;
        ++removed_;
    }

    // Call fn on each member in order. A member that joins later in the order than the one being
    // called is called in this walk too; one that joins earlier, or leaves before its turn, is not.
    template <typename F>
    void ForEach(F&& fn) {
        std::size_t i = 0;
        while (i < entries_.size()) {
            const Entry entry = entries_[i];
            const std::uint64_t shifts = shifts_;
            if (entry.component) fn(*entry.component);
            i = shifts == shifts_ ? i + 1
                                  : static_cast<std::size_t>(Find(entry.order + 1) - entries_.begin());
        }
        if (removed_ > 0) CloseGaps();
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;  // nullptr: removed
    };

    std::vector<Entry>::iterator Find(std::uint64_t order) {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, std::uint64_t o) { return e.order < o; });
    }
    void CloseGaps() {
        std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
        removed_ = 0;
        ++shifts_;
    }

    std::vector<Entry> entries_;
    std::size_t removed_ = 0;   // gaps left by removals
    std::uint64_t shifts_ = 0;  // grows whenever entries move, so that a walk finds its place again
};

}  // namespace platform
