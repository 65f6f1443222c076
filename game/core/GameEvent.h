// One event of the gameplay hub: an immutable list of listeners, each bound to an object,
// replaced as a whole on every change so a raise iterates the list it read when it began.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AtomicShared.h"
#include "engine/core/Object.h"

namespace quiverfall {

class GameEvent {
public:
    GameEvent() : list(std::make_shared<const List>()) {}

    // Appends a listener bound to `owner`; once the owner is destroyed it is skipped.
    template <class T>
    void Add(T* owner, void (T::*method)()) {
        AddBound(owner, Key(method), [owner, method] { (owner->*method)(); });
    }
    void Add(qf::Object* owner, std::function<void()> call) { AddBound(owner, {}, std::move(call)); }
    // Takes out the last occurrence of that listener; nothing happens when it is absent.
    template <class T>
    void Remove(T* owner, void (T::*method)()) {
        RemoveBound(owner, Key(method));
    }

    // Calls every listener of the list as it is now, in the order added, before returning.
    void Raise() const;
    size_t Count() const { return Snapshot()->size(); }
    void Clear();

private:
    struct Listener {
        std::weak_ptr<qf::detail::Life> owner;
        const void* ownerId;
        std::vector<unsigned char> key;  // the bound member function, for removal
        std::function<void()> call;
    };
    using List = std::vector<Listener>;

    template <class M>
    static std::vector<unsigned char> Key(M method) {
        std::vector<unsigned char> bytes(sizeof(M));
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    void AddBound(qf::Object* owner, std::vector<unsigned char> key, std::function<void()> call);
    void RemoveBound(const qf::Object* owner, const std::vector<unsigned char>& key);
    std::shared_ptr<const List> Snapshot() const { return list.load(); }

    qf::AtomicShared<const List> list;
};

}  // namespace quiverfall
