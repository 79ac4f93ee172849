// Root of the library's object model.
#pragma once
#include <cstdio>

class KWNavigator;

// The copy constructor and assignment of a library class: the base part first, then the
// class's own memberwiseConstructorShared.
#define KW_OBJECT_COPIES(Class, Base)                            \
public:                                                          \
    Class(const Class& other) : Base(other) { memberwiseConstructorShared(other); } \
    Class& operator=(const Class& other) {                       \
        if (this != &other) {                                    \
            Base::operator=(other);                              \
            memberwiseConstructorShared(other);                  \
        }                                                        \
        return *this;                                            \
    }

// Every library class derives from KWObject. Copying follows one pattern: the copy
// constructor and assignment call the class's own memberwiseConstructorShared, and the
// virtual vCopyConstructor copies from an object of the same dynamic type (a null
// source does nothing), so a derived class copies its own fields on top of the base.
class KWObject {
public:
    KWObject() = default;
    KWObject(const KWObject& other) { memberwiseConstructorShared(other); }
    KWObject& operator=(const KWObject& other) {
        if (this != &other) memberwiseConstructorShared(other);
        return *this;
    }
    virtual ~KWObject();
    virtual void vCopyConstructor(const KWObject* source);
    virtual KWObject* pSubjectView() const;
    virtual void discardDependentObject(KWObject* dependent);
    virtual KWNavigator* pNavigator() const;
    virtual int isCopyDependent() const;

    void memberwiseConstructorShared(const KWObject&) {}

    // Writes text to stream, each "%%" as one "%"; the text is never a format.
    // 0 written, 2 write failure, 4 no stream or no text.
    static int fastFileOutput(FILE* stream, const char* text);
};
