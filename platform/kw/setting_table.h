// Tables that write a settings object's values to a model file and read them back.
#pragma once
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>

#include "kw/kwmodelfile.h"

// Numbers are read and written without the locale, so a file reads the same everywhere.
bool kwParseLong(const char* text, long& value);
bool kwParseDouble(const char* text, double& value);
std::string kwSettingKey(const char* prefix, const char* name);

template <class Object>
struct KWIntSetting {
    const char* name;
    int (Object::*get)() const;
    void (Object::*set)(int);
};

template <class Object>
struct KWDoubleSetting {
    const char* name;
    double (Object::*get)() const;
    void (Object::*set)(double);
};

template <class Object>
int kwWriteSettings(KWASCIIFile& file, const char* prefix, const Object& object,
                    std::initializer_list<KWIntSetting<Object>> ints,
                    std::initializer_list<KWDoubleSetting<Object>> doubles = {}) {
    int result = 0;
    for (const auto& row : ints) result |= file.writeKeyInt(kwSettingKey(prefix, row.name).c_str(), (object.*row.get)());
    for (const auto& row : doubles)
        result |= file.writeKeyDouble(kwSettingKey(prefix, row.name).c_str(), (object.*row.get)());
    return result;
}

// 1 when key names one of the rows (the value is taken when it is a number), else 0.
template <class Object>
int kwReadSetting(const char* key, const char* prefix, const char* value, Object& object,
                  std::initializer_list<KWIntSetting<Object>> ints,
                  std::initializer_list<KWDoubleSetting<Object>> doubles = {}) {
    for (const auto& row : ints) {
        if (kwSettingKey(prefix, row.name) != key) continue;
        long number = 0;
        if (kwParseLong(value, number)) (object.*row.set)(static_cast<int>(number));
        return 1;
    }
    for (const auto& row : doubles) {
        if (kwSettingKey(prefix, row.name) != key) continue;
        double number = 0.0;
        if (kwParseDouble(value, number)) (object.*row.set)(number);
        return 1;
    }
    return 0;
}
