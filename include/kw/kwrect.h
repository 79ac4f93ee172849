// A rectangle in world units: centre, width and height, y upwards.
#pragma once
#include "kw/kwobject.h"

// Edges follow one rule everywhere: left = centre x - (width >> 1) and
// top = centre y + (height >> 1) + (height % 2); right and bottom lie width and
// height further. Setting an edge moves that edge and keeps the opposite one.
class KWRect : public KWObject {
public:
    KWRect() = default;
    KWRect(long x, long y, long width, long height) : x_(x), y_(y), width_(width), height_(height) {}
    KW_OBJECT_COPIES(KWRect, KWObject)
    void vCopyConstructor(const KWObject* source) override;
    void memberwiseConstructorShared(const KWRect& other);

    long x() const { return x_; }
    long y() const { return y_; }
    long width() const { return width_; }
    long height() const { return height_; }
    void x(long value) { x_ = value; }
    void y(long value) { y_ = value; }
    void width(long value) { width_ = value; }
    void height(long value) { height_ = value; }

    long left() const { return x_ - (width_ >> 1); }
    long top() const { return y_ + (height_ >> 1) + height_ % 2; }
    long right() const { return left() + width_; }
    long bottom() const { return top() - height_; }
    void left(long value) { setHorizontal(value, right()); }
    void right(long value) { setHorizontal(left(), value); }
    void top(long value) { setVertical(value, bottom()); }
    void bottom(long value) { setVertical(top(), value); }

    // Grows this rectangle to hold other as well.
    void updateBounds(const KWRect& other);
    // 1 when the two rectangles share inner area.
    int overlaps(const KWRect& other) const;
    int contains(const KWRect& other) const;

private:
    void setHorizontal(long left, long right);
    void setVertical(long top, long bottom);

    long x_ = 0;
    long y_ = 0;
    long width_ = 0;
    long height_ = 0;
};
