#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lapout {

// A place in a HookList, held by whoever added the hook: the hook stays in
// the list exactly as long as its token lives. A token may outlive its list
// (a recorder kept after its world went), and then does nothing.
class HookToken {
  public:
    HookToken() = default;
    HookToken(std::weak_ptr<void> list, std::function<void()> remove)
        : list_(std::move(list)), remove_(std::move(remove)) {}
    HookToken(HookToken&& other) noexcept { *this = std::move(other); }
    HookToken& operator=(HookToken&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            remove_ = std::move(other.remove_);
            other.list_.reset();
            other.remove_ = nullptr;
        }
        return *this;
    }
    HookToken(const HookToken&) = delete;
    HookToken& operator=(const HookToken&) = delete;
    ~HookToken() { Reset(); }

    // Takes the hook out of its list now.
    void Reset() {
        if (remove_ && !list_.expired()) remove_();
        list_.reset();
        remove_ = nullptr;
    }
    bool Held() const { return remove_ != nullptr && !list_.expired(); }

  private:
    std::weak_ptr<void> list_;
    std::function<void()> remove_;
};

// Hooks that several holders can add to one place of the engine (a recorder
// and an online session both follow scene loads). They are called in the
// order they were added. A hook may add or remove hooks while it is being
// called: one added then waits for the next call, one removed is not called.
template <class... Args>
class HookList {
  public:
    using Hook = std::function<void(Args...)>;

    HookList() = default;
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    [[nodiscard]] HookToken Add(Hook hook) {
        State& state = *state_;
        const std::uint64_t id = state.nextId++;
        state.hooks.push_back({id, std::make_shared<Hook>(std::move(hook))});
        State* raw = state_.get();
        return HookToken(std::weak_ptr<void>(state_), [raw, id] { raw->Remove(id); });
    }

    // Exceptions from a hook pass through; the hooks after it are not called.
    void Call(Args... args) const {
        State& state = *state_;
        ++state.calling;
        struct Done {
            State& state;
            ~Done() {
                if (--state.calling == 0) state.Compact();
            }
        } done{state};
        const std::size_t count = state.hooks.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Held here, so a hook that removes itself finishes its call.
            const std::shared_ptr<Hook> hook = state.hooks[i].hook;
            if (hook) (*hook)(args...);
        }
    }

    bool Empty() const {
        for (const Entry& entry : state_->hooks)
            if (entry.hook) return false;
        return true;
    }

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Hook> hook;  // null once removed during a call
    };
    struct State {
        std::vector<Entry> hooks;
        std::uint64_t nextId = 1;
        int calling = 0;

        void Remove(std::uint64_t id) {
            for (Entry& entry : hooks)
                if (entry.id == id) entry.hook.reset();
            if (calling == 0) Compact();
        }
        void Compact() {
            std::erase_if(hooks, [](const Entry& entry) { return entry.hook == nullptr; });
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lapout
