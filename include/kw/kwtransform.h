// Maps a world rectangle onto a device rectangle with one scale for both axes.
#pragma once
#include "kw/kwrect.h"

// The device keeps y upwards, like the world. After finalize the world rectangle's
// centre lands on the device rectangle's centre and the whole world rectangle fits.
class KWTransform : public KWObject {
public:
    KWTransform() = default;
    KW_OBJECT_COPIES(KWTransform, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWTransform& other);

    KWRect* pWorldRect() { return &world_; }
    KWRect* pDeviceRect() { return &device_; }
    const KWRect* pWorldRect() const { return &world_; }
    const KWRect* pDeviceRect() const { return &device_; }

    // Fixes the scale from the two rectangles; 1 when either is empty (scale 1 then).
    int finalize();
    double scale() const { return scale_; }
    long xToDevice(long x) const;
    long yToDevice(long y) const;
    long lengthToDevice(long length) const;
    // Maps a world rectangle: its centre and its size.
    KWRect rectToDevice(const KWRect& rect) const;

private:
    KWRect world_;
    KWRect device_;
    double scale_ = 1.0;
};
