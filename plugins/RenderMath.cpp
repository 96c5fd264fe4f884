#include "plugins/RenderMath.h"

#include <utility>

namespace Zandrel {

// Reduces the matrix joined with the identity, [M | I], until the left half is I; the right half
// is then the inverse.
Matrix4 Inverse(const Matrix4& source) {
    // Gauss-Jordan elimination with partial pivoting.
    float a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = source.m[i][j];
            a[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    }
    for (int column = 0; column < 4; ++column) {
        // Takes the row with the largest absolute value in this column as the pivot, to keep
        // rounding small.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) {
                pivot = row;
            }
        }
        // A near-zero pivot means the matrix is singular, so the identity comes back.
        if (std::fabs(a[pivot][column]) < 1e-12f) {
            return Matrix4::Identity();
        }
        if (pivot != column) {
            for (int j = 0; j < 8; ++j) {
                std::swap(a[pivot][j], a[column][j]);
            }
        }
        // Scales the pivot row so that the pivot becomes 1. For diag(2, 4, 1, 1), rows 0 and 1 are
        // scaled by 0.5 and 0.25, giving the inverse diag(0.5, 0.25, 1, 1).
        float scale = 1.0f / a[column][column];
        for (int j = 0; j < 8; ++j) {
            a[column][j] *= scale;
        }
        // Clears this column from every other row, both above and below the pivot.
        for (int row = 0; row < 4; ++row) {
            if (row != column && a[row][column] != 0) {
                float factor = a[row][column];
                for (int j = 0; j < 8; ++j) {
                    a[row][j] -= factor * a[column][j];
                }
            }
        }
    }
    Matrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result.m[i][j] = a[i][j + 4];
        }
    }
    return result;
}

} // namespace Zandrel
