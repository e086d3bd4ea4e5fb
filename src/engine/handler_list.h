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
        if (at != entries_.end() && at->order == order) return;
        entries_.insert(at, {order, &component});
        ++changes_;
    }
    void Remove(std::uint64_t order) {
        auto at = Find(order);
        if (at == entries_.end() || at->order != order) return;
        entries_.erase(at);
        ++changes_;
    }

    // Call fn on each member in order. A member that joins later in the order than the one being
    // called is called in this walk too; one that joins earlier, or leaves before its turn, is not.
    template <typename F>
    void ForEach(F&& fn) {
        std::size_t i = 0;
        while (i < entries_.size()) {
            const Entry entry = entries_[i];
            const std::uint64_t changes = changes_;
            fn(*entry.component);
            if (changes_ == changes)
                ++i;
            else
                i = static_cast<std::size_t>(Find(entry.order + 1) - entries_.begin());
        }
    }

private:
    struct Entry {
        std::uint64_t order;
        Component* component;
    };

    std::vector<Entry>::iterator Find(std::uint64_t order) {
        return std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& e, std::uint64_t o) { return e.order < o; });
    }

    std::vector<Entry> entries_;
    std::uint64_t changes_ = 0;  // grows with every insert and removal, so a walk notices them
};

}  // namespace platform
