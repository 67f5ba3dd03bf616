/*
 * Checks matrices, 2D vectors and hit tests with values that can be worked out by hand. Matrices
 * have 16 entries in row order and act on row vectors, with the translation in the last row.
 * Several cases pass one object as both input and output, so the functions must not overwrite what
 * they still have to read. The hit tests concentrate on borders, where inside and outside are
 * decided.
 */
#include "app/geometry/MoGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A tolerance of 0 asks for equal values, which the tests use where no rounding may occur.
void expectMatrixNear(const MoTransformMatrix& m, const float want[16], float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], want[i], tolerance) << "entry " << i;
}

} // namespace

TEST(MoTransformMatrix, TransformsRowVectors) {
    MoTransformMatrix m;
    m.setRotationZ(kPi / 2);
    MoVector3 p(1, 0, 0);
    // Input and output are the same vector. If x were stored before y was computed, the turn would
    // come out wrong.
    m.transformPoint(p, p);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_NEAR(p.z, 0, 1e-6);

    // Replaces the whole matrix: the rotation set before leaves no trace in the result.
    m.setTranslation(1, 2, 3);
    MoVector3 origin, out;
    m.transformPoint(origin, out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 2);
    EXPECT_EQ(out.z, 3);

    // Scale then translate: the translation is not scaled.
    MoTransformMatrix s, t, st;
    s.setScale(2, 3, 4);
    t.setTranslation(1, 1, 1);
    // The left factor acts first: (1,1,1) is scaled to (2,3,4) and then moved to (3,4,5). Swapping
    // the factors would scale the translation too.
    st.multiply(s, t);
    MoVector3 q(1, 1, 1);
    st.transformPoint(q, q);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
    EXPECT_EQ(q.z, 5);
}

TEST(MoTransformMatrix, InvertsRegularMatrices) {
    // A rotation inverts to its transpose.
    MoTransformMatrix r;
    r.setRotationY(0.7f);
    // Taken before the inversion, because invert overwrites the matrix.
    float transpose[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) transpose[4 * i + j] = r.m[4 * j + i];
    ASSERT_TRUE(r.invert());
    expectMatrixNear(r, transpose, 1e-6f);

    // An exact quarter turn has zero leading entries; it is inverted all the same.
    const float swap[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MoTransformMatrix q;
    q.set(swap);
    ASSERT_TRUE(q.invert());
    expectMatrixNear(q, swap, 0);

    MoTransformMatrix z;
    z.setRotationZ(kPi / 2);
    MoTransformMatrix zi = z, product;
    ASSERT_TRUE(zi.invert());
    product.multiply(z, zi);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrixNear(product, identity, 1e-6f);
}

TEST(MoTransformMatrix, SingularMatrixIsReportedAndKept) {
    // The second row is twice the first, so no inverse exists. The call must return false and
    // leave the entries as they were.
    const float singular[16] = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    MoTransformMatrix m;
    m.set(singular);
    EXPECT_FALSE(m.invert());
    expectMatrixNear(m, singular, 0);

    // Tiny entries are lifted to 1e-5 before the inversion.
    float tiny[16] = {1, 1e-13f, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1e-13f, 1};
    m.set(tiny);
    ASSERT_TRUE(m.invert());
    // For this matrix the inverse just flips the sign of the small entry. 1e-13 is lifted to 1e-5
    // and comes back as -1e-5; the negative entry keeps its sign when lifted and comes back
    // positive.
    EXPECT_FLOAT_EQ(m.m[1], -0.00001f);
    EXPECT_FLOAT_EQ(m.m[14], 0.00001f);
}

TEST(MoVector2, Arithmetic) {
    MoVector2 v(3, 4), n;
    MoVector2::normalize(v, n);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A zero vector has no direction; the result is zero and not the NaN that a division by its
    // length would give.
    MoVector2::normalize(VEC2ZERO, n);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    MoVector2::normalize(v, v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);

    const MoVector2 right(1, 0), down(0, -1);
    // angleBetween gives the smaller angle whatever the direction. fullAngleBetween measures
    // counterclockwise from the first vector to the second, so swapping the arguments turns 270
    // degrees into 90.
    EXPECT_FLOAT_EQ(MoVector2::angleBetween(right, down), kPi / 2);
    EXPECT_FLOAT_EQ(MoVector2::fullAngleBetween(right, down), 3 * kPi / 2);
    EXPECT_FLOAT_EQ(MoVector2::fullAngleBetween(down, right), kPi / 2);
    EXPECT_EQ(MoVector2::distance(MoVector2(1, 1), MoVector2(4, 5)), 5);

    // (2,3) plus (1,1) is (3,4), doubled (6,8), and scaled per component by (0.5,2) it ends as
    // (3,16).
    MoVector2 w(2, 3);
    (w += VEC2ONE) *= 2.0f;
    w *= MoVector2(0.5f, 2);
    EXPECT_EQ(w.x, 3);
    EXPECT_EQ(w.y, 16);
    EXPECT_EQ(w.ToString(), UnicodeString(u"x: 3 y: 16 "));
}

TEST(MoHitTests, PolygonWinding) {
    const MoVector2 ccw[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const MoVector2 cw[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    float distance = 0;
    EXPECT_TRUE(MoPointInPolygonWinding(MoVector2(0.5f, 0.5f), 4, ccw, &distance));
    EXPECT_EQ(distance, 10000000.0f);
    // Both directions of travel around the square count as inside, and the distance pointer may be
    // null.
    EXPECT_TRUE(MoPointInPolygonWinding(MoVector2(0.5f, 0.5f), 4, cw, nullptr));
    // Of two opposite edges one belongs to the polygon and the other doesn't, so of two squares
    // side by side just one claims a point on the shared edge.
    EXPECT_TRUE(MoPointInPolygonWinding(MoVector2(1.0f, 0.5f), 4, ccw, nullptr));   // right edge
    EXPECT_FALSE(MoPointInPolygonWinding(MoVector2(0.0f, 0.5f), 4, ccw, nullptr));  // left edge
    EXPECT_FALSE(MoPointInPolygonWinding(MoVector2(2.0f, 0.5f), 4, ccw, nullptr));
    EXPECT_FALSE(MoPointInPolygonWinding(MoVector2(0.5f, 0.5f), 0, ccw, nullptr));
}

TEST(MoHitTests, Circles) {
    const MoVector2 a(0, 0), b(10, 0);
    // The nearest point is the end (0,0), at a distance of 5 by the 3-4-5 triangle. Touching
    // counts as a hit, so radius 5 passes and radius 4 fails.
    EXPECT_TRUE(MoIsCircleOnLine(MoVector2(-3, 4), 5, a, b));    // touches the end point
    EXPECT_FALSE(MoIsCircleOnLine(MoVector2(-3, 4), 4, a, b));
    EXPECT_TRUE(MoIsCircleOnLine(MoVector2(5, 2), 2, a, b));     // touches the middle
    EXPECT_FALSE(MoIsCircleOnLine(MoVector2(5, 3), 2, a, b));
    EXPECT_TRUE(MoIsCircleOnLine(MoVector2(13, 4), 5, a, b));
    // With both ends equal there is no direction to project on, so the test falls back to the
    // distance from that point.
    EXPECT_TRUE(MoIsCircleOnLine(MoVector2(3, 4), 5, a, a));     // zero-length segment
    EXPECT_FALSE(MoIsCircleOnLine(MoVector2(3, 4), 4, a, a));

    EXPECT_TRUE(MoIsPointInCircle(MoVector2(3, 3.9f), 5, a));
    // Here the border is outside, unlike in the line test: 9 + 16 equals 25, while 3.9 above gives
    // 24.21 and lies within.
    EXPECT_FALSE(MoIsPointInCircle(MoVector2(3, 4), 5, a));       // on the circle
    // Comparisons with NaN are false, so the point counts as outside however large the radius is.
    EXPECT_FALSE(MoIsPointInCircle(MoVector2(NAN, 0), 10000000.0f, a));
}
