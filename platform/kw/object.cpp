/*
 * Gives the base object its do-nothing defaults and implements a list of object pointers with a
 * sorting helper. Removing an entry leaves the object alive, while deleteAllFromDList destroys the
 * objects. A sort takes the pointers into the helper, passes them to vqsort and writes them back.
 */
#include "kw/kwdlist.h"
#include "kw/kwqsdlist.h"
#include "kw/kwtext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kw/kwconstants.h"

KWObject::~KWObject() = default;
void KWObject::vCopyConstructor(const KWObject*) {}
KWObject* KWObject::pSubjectView() const { return nullptr; }
void KWObject::discardDependentObject(KWObject*) {}
KWNavigator* KWObject::pNavigator() const { return nullptr; }
int KWObject::isCopyDependent() const { return 0; }

// Writes each doubled percent sign as one, by writing up to the first sign and stepping over the
// second. "50%% off" goes out as "50%" and " off"; a lone sign passes unchanged.
int KWObject::fastFileOutput(FILE* stream, const char* text) {
    if (!stream || !text) return KW_BAD_ARGUMENT;
    int result = KW_OK;
    for (const char* run = text; *run;) {
        const char* percent = std::strstr(run, "%%");
        std::size_t length = percent ? static_cast<std::size_t>(percent - run) + 1 : std::strlen(run);
        if (std::fwrite(run, 1, length, stream) != length) result = KW_FAILED;
        run += percent ? length + 1 : length;
    }
    return result;
}

void KWText::vCopyConstructor(const KWObject* source) {
    if (auto text = dynamic_cast<const KWText*>(source)) memberwiseConstructorShared(*text);
}

void KWDList::vCopyConstructor(const KWObject* source) {
    if (auto list = dynamic_cast<const KWDList*>(source)) memberwiseConstructorShared(*list);
}

void KWDList::append(KWObject* object) { items_.push_back(object); }

// A position past the end appends: 9 in a list of three becomes 3.
void KWDList::insert(KWObject* object, std::size_t position) {
    items_.insert(items_.begin() + static_cast<long>(std::min(position, items_.size())), object);
}

// Takes out the first match, so a duplicate stays in the list.
int KWDList::remove(KWObject* object) {
    auto found = std::find(items_.begin(), items_.end(), object);
    if (found == items_.end()) return KW_NOTHING_DONE;
    items_.erase(found);
    return KW_OK;
}

void KWDList::deleteAllFromDList() {
    std::vector<KWObject*> doomed;
    // The list is emptied first, so a destructor that looks at it finds no half-deleted entries.
    // An object listed twice would be deleted twice.
    doomed.swap(items_);
    for (KWObject* object : doomed) delete object;
}

bool KWDList::contains(const KWObject* object) const {
    return std::find(items_.begin(), items_.end(), object) != items_.end();
}

void KWQSDList::vCopyConstructor(const KWObject* source) {
    if (auto list = dynamic_cast<const KWQSDList*>(source)) memberwiseConstructorShared(*list);
}

void KWQSDList::vFirstLoop(KWDList* list) { copyDList(*list); }

// The list must not be this helper itself, since it is emptied before items_ is read.
void KWQSDList::vSecondLoop(KWDList* list) {
    list->removeAll();
    for (KWObject* object : items_) list->append(object);
    removeAll();
}

void KWQSDList::vqsort(void*, long, unsigned) {}

int KWQSDList::qsortDList(KWDList* list) {
    if (!list) return KW_BAD_ARGUMENT;
    vFirstLoop(list);
    // The elements are pointers, so a comparison sees the address of a pointer, not of an object.
    if (!items_.empty()) vqsort(items_.data(), static_cast<long>(items_.size()), sizeof(KWObject*));
    vSecondLoop(list);
    return KW_OK;
}
