/*
 * Holds an affine transform as six REALs and changes it step by step. Translate, Scale, Rotate and
 * Multiply each combine a further step with the present value on the side given by the order
 * argument, and TransformPoints applies the result to points in place. The fixed order of the six
 * elements is what the methods agree on.
 */
#pragma once
// A GDI+ affine transform, composed in GDI+ order (prepend by default).

#include "platform/ui/GdiPlusTypes.h"
#include "platform/ui/GdiPlusGeometry.h"

#include "platform/ui/PlatformUiExport.h"

namespace Gdiplus {

// An affine transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
class PLATFORMUI_EXPORT Matrix {
public:
    Matrix() : m{1, 0, 0, 1, 0, 0} {}
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m{m11, m12, m21, m22, dx, dy} {}
    // The caller owns the copy and must delete it.
    Matrix* Clone() const { return new Matrix(*this); }
    Status GetElements(REAL* elements) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return m[4]; }
    REAL OffsetY() const { return m[5]; }
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(PointF* pts, INT count = 1) const;
    Status TransformPoints(Point* pts, INT count = 1) const;
    BOOL IsIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0; }
    // Tests the determinant for exactly zero: {1, 2, 2, 4} gives 1 * 4 - 2 * 2 = 0, so it has no
    // inverse.
    BOOL IsInvertible() const { return m[0] * m[3] - m[1] * m[2] != 0; }
    BOOL Equals(const Matrix* matrix) const;
    Status GetLastStatus() const { return Ok; }

private:
    REAL m[6];
};

}  // namespace Gdiplus
