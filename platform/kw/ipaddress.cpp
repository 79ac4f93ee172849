/*
 * Keeps an IPv4 address and its mask as four octets each and converts them between octets, a
 * 32-bit number and dotted text. Text passes through a strict parser, and only a full match sets
 * the address and marks it valid; anything else zeroes it and drops the mark. Neither parsing nor
 * clearing touches the mask: setDefaultSubnetMask derives it from the first octet of the current
 * address, so it has to be called after the address is set.
 */
#include "kw/kwipaddress.h"

#include <cctype>
#include <cstdio>

#include "kw/kwconstants.h"

// A null source or one of another type fails the cast and leaves this object as it is.
void KWIPOctets::vCopyConstructor(const KWObject* source) {
    if (auto octets = dynamic_cast<const KWIPOctets*>(source)) memberwiseConstructorShared(*octets);
}

// An index outside 0 to 3 reads as 0, and the setter ignores it.
unsigned char KWIPOctets::octetValue(int index) const {
    return index >= 0 && index < 4 ? octets_[static_cast<std::size_t>(index)] : 0;
}

void KWIPOctets::octetValue(int index, unsigned char value) {
    if (index >= 0 && index < 4) octets_[static_cast<std::size_t>(index)] = value;
}

// Octet 0 is the highest byte: 1, 2, 3, 4 give 0x01020304. The casts come before the shifts so
// that an octet of 128 or more isn't shifted into an int's sign bit.
std::uint32_t KWIPOctets::value() const {
    return static_cast<std::uint32_t>(octets_[0]) << 24 | static_cast<std::uint32_t>(octets_[1]) << 16 |
           static_cast<std::uint32_t>(octets_[2]) << 8 | octets_[3];
}

void KWIPOctets::value(std::uint32_t value) {
    for (int index = 0; index < 4; ++index)
        octets_[static_cast<std::size_t>(index)] = static_cast<unsigned char>(value >> (24 - 8 * index));
}

std::string KWIPOctets::text() const {
    // Four three-digit octets, three dots and the terminator fill exactly 16 characters.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", octets_[0], octets_[1], octets_[2], octets_[3]);
    return buffer;
}

void KWIPAddress::vCopyConstructor(const KWObject* source) {
    if (auto address = dynamic_cast<const KWIPAddress*>(source)) memberwiseConstructorShared(*address);
}

void KWIPAddress::memberwiseConstructorShared(const KWIPAddress& other) {
    address_ = other.address_;
    mask_ = other.mask_;
    valid_ = other.valid_;
}

KWIPAddress* KWIPAddress::newIPAddress() const { return new KWIPAddress; }

void KWIPAddress::clear() {
    address_.value(0);
    valid_ = false;
}

// Four decimal octets of at most three digits, 0 to 255, three dots, nothing else.
static bool parseDottedQuad(const char* text, std::uint32_t& value) {
    value = 0;
    for (int octet = 0; octet < 4; ++octet) {
        if (octet > 0 && *text++ != '.') return false;
        int digits = 0;
        unsigned number = 0;
        // Stopping after three digits leaves a fourth where a dot or the end is expected, so 1234
        // is refused.
        while (std::isdigit(static_cast<unsigned char>(*text)) && digits < 3) {
            number = number * 10 + static_cast<unsigned>(*text++ - '0');
            ++digits;
        }
        if (digits == 0 || number > 255) return false;
        value = value << 8 | number;
    }
    return *text == '\0';
}

int KWIPAddress::setIPAddressFromString(const char* text) {
    std::uint32_t value = 0;
    if (!text || !parseDottedQuad(text, value)) {
        clear();
        return KW_BAD_ARGUMENT;
    }
    address_.value(value);
    valid_ = true;
    return KW_OK;
}

bool KWIPAddress::isClassA() const { return address_.octetValue(0) < 128; }
bool KWIPAddress::isClassB() const { return address_.octetValue(0) >= 128 && address_.octetValue(0) < 192; }
bool KWIPAddress::isClassC() const { return address_.octetValue(0) >= 192 && address_.octetValue(0) < 224; }

// The first octet decides: 127 gives the class A mask, 128 class B, 192 class C. From 224 up no
// class matches and all bits are set.
std::uint32_t KWIPAddress::defaultMaskValue() const {
    if (isClassA()) return 0xff000000u;
    if (isClassB()) return 0xffff0000u;
    if (isClassC()) return 0xffffff00u;
    return 0xffffffffu;
}

void KWIPAddress::setDefaultSubnetMask() { mask_.value(defaultMaskValue()); }
