#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast event: an ordered list of callbacks. Subscribing and unsubscribing replace the
// list; Raise calls a snapshot, so handlers that (un)subscribe during a raise do not change it.
// A member function subscribed for an object is identified by the (object, member) pair:
// subscribing a pair twice calls it twice, unsubscribing it removes the last one. A member of an
// engine object (a component) whose object has been destroyed is skipped, never called.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = unsigned long long;

    // Subscribes a free callback; the token removes it again.
    Token Subscribe(Callback callback) {
        Token token = ++nextToken_;
        Add(Entry{std::move(callback), nullptr, {}, token, 0, 0});
        return token;
    }

    template <class T>
    void Subscribe(T* object, void (T::*member)(Args...)) {
        Entry e{[object, member](Args... args) { (object->*member)(std::forward<Args>(args)...); }, object,
                KeyOf(member), 0, 0, 0};
        if constexpr (std::is_base_of_v<Object, T>) {
            e.slot = static_cast<const Object*>(object)->Slot();
            e.generation = static_cast<const Object*>(object)->Generation();
        }
        Add(std::move(e));
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*member)(Args...)) {
        RemoveLast([&](const Entry& e) { return e.object == object && e.member == KeyOf(member); });
    }

    void Unsubscribe(Token token) {
        RemoveLast([&](const Entry& e) { return e.token == token && token != 0; });
    }

    // Removes every member subscription of this object.
    void UnsubscribeAll(const void* object) {
        if (!list_) return;
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *list_)
            if (e.object != object) next->push_back(e);
        list_ = next->empty() ? nullptr : std::move(next);
    }

    void Clear() { list_.reset(); }
    bool Empty() const { return !list_ || list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }

    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.slot != 0 && !Object::Resolve(e.slot, e.generation)) continue;
            e.callback(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct MemberKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MemberKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Entry {
        Callback callback;
        const void* object;
        MemberKey member;
        Token token;
        uint32_t slot;
        uint32_t generation;
    };

    template <class M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey::bytes));
        MemberKey key;
        std::memcpy(key.bytes, &member, sizeof(M));
        return key;
    }

    void Add(Entry entry) {
        auto next = list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(entry));
        list_ = std::move(next);
    }

    template <class Pred>
    void RemoveLast(Pred pred) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            if (!pred((*list_)[i])) continue;
            auto next = std::make_shared<std::vector<Entry>>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = next->empty() ? nullptr : std::move(next);
            return;
        }
    }

    std::shared_ptr<const std::vector<Entry>> list_;
    Token nextToken_ = 0;
};

}  // namespace engine
