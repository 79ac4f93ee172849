// A list that sorts another list with the C library's quicksort through vqsort.
#pragma once
#include "kw/kwdlist.h"

class KWQSDList : public KWDList {
public:
    KWQSDList() = default;
    KW_OBJECT_COPIES(KWQSDList, KWDList)
    void vCopyConstructor(const KWObject* source) override;
    // Nothing of its own: the working array is the list part.
    void memberwiseConstructorShared(const KWQSDList&) {}

    // Gathers list's objects into this list's working array.
    virtual void vFirstLoop(KWDList* list);
    // Puts the working array back into list, in its new order.
    virtual void vSecondLoop(KWDList* list);
    // Sorts count entries of size bytes at base; an entry is a KWObject*. The base class
    // keeps the order; a derived list gives its own comparison.
    virtual void vqsort(void* base, long count, unsigned size);

    // Sorts list in place: vFirstLoop, vqsort over the entries, vSecondLoop. 4 without a list.
    int qsortDList(KWDList* list);
};
