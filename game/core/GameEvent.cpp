// Copy-on-write listener lists of the gameplay hub.
#include "game/core/GameEvent.h"

namespace quiverfall {

// Changes a listener list by copying it, editing the copy and storing that in its place. A raise
// holds the list it started with, so listeners may add, remove or clear during it without
// disturbing the loop; their change shows from the next raise on.
void GameEvent::AddBound(qf::Object* owner, std::vector<unsigned char> key, std::function<void()> call) {
    auto next = std::make_shared<List>(*Snapshot());
    next->push_back({owner ? owner->LifeRecord() : nullptr, owner, std::move(key), std::move(call)});
    list.store(std::move(next));
}

void GameEvent::RemoveBound(const qf::Object* owner, const std::vector<unsigned char>& key) {
    auto current = Snapshot();
    for (size_t i = current->size(); i-- > 0;) {
        const Listener& l = (*current)[i];
        if (l.ownerId != owner || l.key != key) continue;
        auto next = std::make_shared<List>(*current);
        next->erase(next->begin() + static_cast<long>(i));
        list.store(std::move(next));
        return;
    }
}

void GameEvent::Raise() const {
    const auto current = Snapshot();
    for (const Listener& l : *current) {
        // A listener added without an owner has no lifetime to check and is called on every raise.
        if (l.ownerId) {
            auto life = l.owner.lock();
            if (!life || !life->target) continue;  // the listener's object is gone
        }
        l.call();
    }
}

void GameEvent::Clear() {
    list.store(std::make_shared<const List>());
}

}  // namespace quiverfall
