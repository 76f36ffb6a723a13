#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast event: an ordered list of callbacks. Raise calls the list as it was when the raise
// began, so handlers that (un)subscribe during a raise do not change it: one subscribed then is
// first called by the next raise, one unsubscribed then is still called by this one.
// A member function subscribed for an object is identified by the (object, member) pair:
// subscribing a pair twice calls it twice, unsubscribing it removes the last one. A member of an
// engine object (a component) whose object has been destroyed is skipped, never called.
// The list is kept in place: subscribing a member and unsubscribing never allocate once the list
// has grown to its size, and raising never does.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = unsigned long long;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes a free callback; the token removes it again.
    Token Subscribe(Callback callback) {
        Token token = ++nextToken_;
        Entry e;
        e.free = std::make_unique<Callback>(std::move(callback));
        e.token = token;
        Add(std::move(e));
        return token;
    }

    template <class T>
    void Subscribe(T* object, void (T::*member)(Args...)) {
        Entry e;
        e.call = &CallMember<T>;
        e.object = object;
        e.member = KeyOf(member);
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
        for (Entry& e : entries_)
            if (e.removedAt == 0 && e.object == object) Remove(e);
        Compact();
    }

    void Clear() {
        for (Entry& e : entries_)
            if (e.removedAt == 0) Remove(e);
        Compact();
    }
    bool Empty() const { return live_ == 0; }
    size_t Count() const { return live_; }

    void Raise(Args... args) const {
        Event& self = const_cast<Event&>(*this);
        const unsigned long long began = self.stamp_;
        const size_t count = entries_.size();
        RaiseDepth depth(self);
        for (size_t i = 0; i < count; ++i) {
            // Read by index every time: a handler that subscribes may move the entries.
            const Entry& e = entries_[i];
            if (e.removedAt != 0 && e.removedAt <= began) continue;
            if (e.slot != 0 && !Object::Resolve(e.slot, e.generation)) continue;
            if (e.free) {
                Callback* callback = e.free.get();  // stays where it is until the raise ends
                (*callback)(args...);
            } else {
                const auto call = e.call;
                const void* object = e.object;
                const MemberKey member = e.member;
                call(object, member, args...);
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct MemberKey {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const MemberKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Entry {
        std::unique_ptr<Callback> free;  // a free callback, or null for a member
        void (*call)(const void* object, const MemberKey& member, Args... args) = nullptr;
        const void* object = nullptr;
        MemberKey member;
        Token token = 0;
        uint32_t slot = 0;
        uint32_t generation = 0;
        unsigned long long removedAt = 0;  // the stamp of its removal during a raise; 0 while subscribed
    };

    // Counts the raises under way; the last to end drops what was removed during them.
    struct RaiseDepth {
        explicit RaiseDepth(Event& raised) : event(raised) { ++event.raising_; }
        ~RaiseDepth() {
            if (--event.raising_ == 0) event.Compact();
        }
        Event& event;
    };

    template <class M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey::bytes));
        MemberKey key;
        std::memcpy(key.bytes, &member, sizeof(M));
        return key;
    }

    template <class T>
    static void CallMember(const void* object, const MemberKey& key, Args... args) {
        void (T::*member)(Args...);
        std::memcpy(&member, key.bytes, sizeof member);
        (static_cast<T*>(const_cast<void*>(object))->*member)(std::forward<Args>(args)...);
    }

    void Add(Entry entry) {
        entries_.push_back(std::move(entry));
        ++live_;
    }

    void Remove(Entry& e) {
        e.removedAt = ++stamp_;
        --live_;
    }

    // Drops removed entries, unless a raise still walks the list.
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removedAt != 0; });
    }

    template <class Pred>
    void RemoveLast(Pred pred) {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].removedAt != 0 || !pred(entries_[i])) continue;
            Remove(entries_[i]);
            Compact();
            return;
        }
    }

    std::vector<Entry> entries_;
    size_t live_ = 0;
    int raising_ = 0;
    unsigned long long stamp_ = 0;
    Token nextToken_ = 0;
};

}  // namespace engine
