/*
 * Stores rectangles as a centre plus a size, with y growing upwards, and maps them from world to
 * device coordinates. The edge setters turn edges into centre and size, and updateBounds grows a
 * rectangle through them. The transform's finalize derives one scale for both axes from the world
 * and device rectangles, so it has to run after they are set and before the conversions that read
 * the scale.
 */
#include "kw/kwrect.h"
#include "kw/kwtransform.h"

#include <algorithm>
#include <cmath>

void KWRect::vCopyConstructor(const KWObject* source) {
    if (auto rect = dynamic_cast<const KWRect*>(source)) memberwiseConstructorShared(*rect);
}

void KWRect::memberwiseConstructorShared(const KWRect& other) {
    x_ = other.x_;
    y_ = other.y_;
    width_ = other.width_;
    height_ = other.height_;
}

// The centre rounds down for an odd width: edges 0 and 5 give width 5 and x 2.
void KWRect::setHorizontal(long left, long right) {
    width_ = right - left;
    x_ = left + (width_ >> 1);
}

// Subtracting the odd unit as well puts the centre on the lower side, as in setHorizontal: top 5
// and bottom 0 give height 5 and y 5 - 2 - 1 = 2.
void KWRect::setVertical(long top, long bottom) {
    height_ = top - bottom;
    y_ = top - (height_ >> 1) - height_ % 2;
}

void KWRect::updateBounds(const KWRect& other) {
    // The four new edges are worked out before either setter runs, because the setters change the
    // fields that describe the old ones.
    long newLeft = std::min(left(), other.left());
    long newRight = std::max(right(), other.right());
    long newTop = std::max(top(), other.top());
    long newBottom = std::min(bottom(), other.bottom());
    setHorizontal(newLeft, newRight);
    setVertical(newTop, newBottom);
}

// Strict comparisons: rectangles that merely share an edge do not overlap, while contains accepts
// shared edges.
int KWRect::overlaps(const KWRect& other) const {
    return left() < other.right() && other.left() < right() && bottom() < other.top() && other.bottom() < top();
}

int KWRect::contains(const KWRect& other) const {
    return left() <= other.left() && other.right() <= right() && bottom() <= other.bottom() && other.top() <= top();
}

void KWTransform::vCopyConstructor(const KWObject* source) {
    if (auto transform = dynamic_cast<const KWTransform*>(source)) memberwiseConstructorShared(*transform);
}

void KWTransform::memberwiseConstructorShared(const KWTransform& other) {
    world_ = other.world_;
    device_ = other.device_;
    scale_ = other.scale_;
}

// Returns 1 and leaves the scale at 1.0 when either rectangle has no positive extent. The smaller
// ratio wins so that both dimensions fit: world 200 by 100 into device 100 by 100 gives min(0.5,
// 1.0) = 0.5.
int KWTransform::finalize() {
    scale_ = 1.0;
    if (world_.width() <= 0 && world_.height() <= 0) return 1;
    if (device_.width() <= 0 && device_.height() <= 0) return 1;
    // HUGE_VAL takes a flat dimension out of the minimum, so the other one decides and nothing is
    // divided by zero.
    double byWidth = world_.width() > 0 ? static_cast<double>(device_.width()) / world_.width() : HUGE_VAL;
    double byHeight = world_.height() > 0 ? static_cast<double>(device_.height()) / world_.height() : HUGE_VAL;
    scale_ = std::min(byWidth, byHeight);
    return 0;
}

// The world centre lands on the device centre. lround rounds halves away from zero: with centres
// 100 and 50 and scale 0.5, x 103 gives 52 and x 97 gives 48.
long KWTransform::xToDevice(long x) const {
    return device_.x() + std::lround((static_cast<double>(x) - world_.x()) * scale_);
}

long KWTransform::yToDevice(long y) const {
    return device_.y() + std::lround((static_cast<double>(y) - world_.y()) * scale_);
}

long KWTransform::lengthToDevice(long length) const { return std::lround(length * scale_); }

KWRect KWTransform::rectToDevice(const KWRect& rect) const {
    return KWRect(xToDevice(rect.x()), yToDevice(rect.y()), lengthToDevice(rect.width()),
                  lengthToDevice(rect.height()));
}
