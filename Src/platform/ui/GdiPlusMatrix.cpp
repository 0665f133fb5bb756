// Gdiplus::Matrix: affine transforms composed in GDI+ order.

#include "platform/ui/GdiPlusMatrix.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <cstring>

namespace Gdiplus {

// The caller's array must have room for six REALs, in the order m11, m12, m21, m22, dx, dy.
Status Matrix::GetElements(REAL* elements) const {
    if (!elements)
        return InvalidParameter;
    std::memcpy(elements, m, sizeof(m));
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    m[0] = m11, m[1] = m12, m[2] = m21, m[3] = m22, m[4] = dx, m[5] = dy;
    return Ok;
}

namespace {

// Qt computes in double; this narrows the result to REAL, so long chains of operations gather
// rounding error.
Status Assign(REAL* m, const QTransform& t) {
    m[0] = static_cast<REAL>(t.m11()), m[1] = static_cast<REAL>(t.m12()), m[2] = static_cast<REAL>(t.m21());
    m[3] = static_cast<REAL>(t.m22()), m[4] = static_cast<REAL>(t.dx()), m[5] = static_cast<REAL>(t.dy());
    return Ok;
}

}  // namespace

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order) {
    if (!matrix)
        return InvalidParameter;
    // Both operands are turned into QTransforms before Assign() writes, so a matrix may be
    // multiplied by itself.
    return Assign(m, Combine(ToQ(m), ToQ(matrix->m), order));
}

Status Matrix::Translate(REAL offsetX, REAL offsetY, MatrixOrder order) {
    return Assign(m, Combine(ToQ(m), QTransform::fromTranslate(offsetX, offsetY), order));
}

Status Matrix::Scale(REAL scaleX, REAL scaleY, MatrixOrder order) {
    return Assign(m, Combine(ToQ(m), QTransform::fromScale(scaleX, scaleY), order));
}

Status Matrix::Rotate(REAL angle, MatrixOrder order) {
    return Assign(m, Combine(ToQ(m), QTransform().rotate(angle), order));
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order) {
    // Qt applies the left factor first: centre to the origin, rotate, move back. With 90 degrees
    // about (10, 0), point (11, 0) goes to (1, 0), (0, 1) and then (10, 1).
    const QTransform op = QTransform::fromTranslate(-center.X, -center.Y) * QTransform().rotate(angle) *
                          QTransform::fromTranslate(center.X, center.Y);
    return Assign(m, Combine(ToQ(m), op, order));
}

Status Matrix::Invert() {
    bool invertible = false;
    const QTransform inverse = ToQ(m).inverted(&invertible);
    // A singular matrix is left unchanged and reported as InvalidParameter.
    return invertible ? Assign(m, inverse) : InvalidParameter;
}

Status Matrix::TransformPoints(PointF* pts, INT count) const {
    if (!pts)
        return InvalidParameter;
    const QTransform t = ToQ(m);
    // Points are overwritten in place. A count of zero or less changes nothing and still returns
    // Ok.
    for (INT i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = PointF(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    }
    return Ok;
}

Status Matrix::TransformPoints(Point* pts, INT count) const {
    if (!pts)
        return InvalidParameter;
    const QTransform t = ToQ(m);
    for (INT i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(pts[i].X, pts[i].Y));
        // Rounds to the nearest integer with halves away from zero: 2.5 becomes 3 and -2.5 becomes
        // -3. A plain cast would cut toward zero.
        pts[i] = Point(static_cast<INT>(std::lround(p.x())), static_cast<INT>(std::lround(p.y())));
    }
    return Ok;
}

// Compares the stored bits without tolerance; null gives FALSE.
BOOL Matrix::Equals(const Matrix* matrix) const { return matrix && std::memcmp(m, matrix->m, sizeof(m)) == 0; }

}  // namespace Gdiplus
