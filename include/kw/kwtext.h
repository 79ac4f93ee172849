// An owned text.
#pragma once
#include <string>
#include "kw/kwobject.h"

// Keeps its own copy of a C string, with null stored as the empty text.
class KWText : public KWObject {
public:
    KWText() = default;
    explicit KWText(const char* text) { pString(text); }
    KW_OBJECT_COPIES(KWText, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWText& other) { text_ = other.text_; }

    // The pointer is good only until the text is next changed or this object is destroyed.
    const char* pString() const { return text_.c_str(); }
    void pString(const char* text) { text_ = text ? text : ""; }
    void strcat(const char* text) { if (text) text_ += text; }
    std::size_t length() const { return text_.size(); }
    // Null equals nothing, not even the empty text that pString(null) stores.
    bool isEqual(const char* text) const { return text && text_ == text; }

private:
    std::string text_;
};
