// Accessor pairs of plain settings: name() reads a setting, name(value) sets it.
#pragma once

#define KW_SETTING(type, name, initial) \
public: \
    type name() const { return name##_; } \
    void name(type value) { name##_ = value; } \
private: \
    type name##_ = initial;
