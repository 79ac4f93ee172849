// IPv4 addresses and subnet entries of the circular layout.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "kw/kwobject.h"

// Four octets, first octet first.
class KWIPOctets : public KWObject {
public:
    KWIPOctets() = default;
    KW_OBJECT_COPIES(KWIPOctets, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWIPOctets& other) { octets_ = other.octets_; }

    // Index 0 to 3; any other index reads 0 and writes nothing.
    unsigned char octetValue(int index) const;
    void octetValue(int index, unsigned char value);
    std::uint32_t value() const;
    void value(std::uint32_t value);
    bool isEqual(const KWIPOctets& other) const { return octets_ == other.octets_; }
    bool operator==(const KWIPOctets& other) const { return isEqual(other); }
    // Dotted decimal, "10.1.2.3".
    std::string text() const;

private:
    std::array<unsigned char, 4> octets_{};
};

// An address with its subnet mask. As a subnet entry, the octets are the network's.
class KWIPAddress : public KWObject {
public:
    KWIPAddress() = default;
    KW_OBJECT_COPIES(KWIPAddress, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWIPAddress& other);
    // Factory for copies: a derived address class makes its own kind.
    virtual KWIPAddress* newIPAddress() const;

    KWIPOctets* pIPOctet() { return &address_; }
    KWIPOctets* pSubnetMask() { return &mask_; }
    const KWIPOctets* pIPOctet() const { return &address_; }
    const KWIPOctets* pSubnetMask() const { return &mask_; }

    // Takes a dotted quad of four decimal octets. Anything else leaves the address
    // 0.0.0.0 and not valid; 0 taken, 4 refused.
    int setIPAddressFromString(const char* text);
    bool isValid() const { return valid_; }
    void clear();

    // Classes by the first octet.
    bool isClassA() const;
    bool isClassB() const;
    bool isClassC() const;
    // The class's natural mask: 255.0.0.0, 255.255.0.0, 255.255.255.0, else 255.255.255.255.
    std::uint32_t defaultMaskValue() const;
    // The mask becomes the class's natural mask.
    void setDefaultSubnetMask();
    // The address with the class's natural mask applied: the IP network it belongs to.
    std::uint32_t networkValue() const { return address_.value() & defaultMaskValue(); }

    std::string ipAddressText() const { return address_.text(); }
    std::string subnetMaskText() const { return mask_.text(); }

private:
    KWIPOctets address_;
    KWIPOctets mask_;
    bool valid_ = false;
};
