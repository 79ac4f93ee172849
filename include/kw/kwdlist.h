// An ordered list of objects it does not own, unless told to delete them.
#pragma once
#include <cstddef>
#include <vector>
#include "kw/kwobject.h"

class KWDList : public KWObject {
public:
    KWDList() = default;
    KW_OBJECT_COPIES(KWDList, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    // The copy names the same objects.
    void memberwiseConstructorShared(const KWDList& other) { items_ = other.items_; }

    void append(KWObject* object);
    // Puts object before position (at the end when position is past it).
    void insert(KWObject* object, std::size_t position = 0);
    // Takes object out of the list; 1 when it was not there.
    int remove(KWObject* object);
    // Deletes every object in the list, then empties it.
    void deleteAllFromDList();
    void removeAll() { items_.clear(); }
    // This list becomes a list of the objects of source, in its order.
    void copyDList(const KWDList& source) { items_ = source.items_; }

    std::size_t count() const { return items_.size(); }
    bool isEmpty() const { return items_.empty(); }
    KWObject* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    KWObject* first() const { return at(0); }
    bool contains(const KWObject* object) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    std::vector<KWObject*> items_;
};
