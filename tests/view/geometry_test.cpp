// The primitive meshes, the view's frustum test and the frame-time statistics.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

#include "desktop/frame_times.h"
#include "render/primitives.h"
#include "render/view_matrices.h"

namespace {

using render::Primitive;

// Runs the same checks over all five primitives: whole triangles with indices in range, unit
// normals, positions within the extents, then the winding of each triangle. A failure prints the
// enum's number, since that is what p holds.
TEST(Primitives, EveryMeshIsClosedOverItsIndicesWoundOutwardAndOfUnitSize) {
    struct Case {
        Primitive primitive;
        // Half a unit each way, except that the capsule is two units tall and the plane has no
        // height. The position check allows 1e-5 of rounding on top.
        glm::vec3 half;  // half extents the mesh keeps within
    };
    for (const Case& c : std::vector<Case>{{Primitive::Box, {0.5f, 0.5f, 0.5f}},
                                           {Primitive::Cylinder, {0.5f, 0.5f, 0.5f}},
                                           {Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
                                           {Primitive::Capsule, {0.5f, 1.0f, 0.5f}},
                                           {Primitive::Plane, {0.5f, 0.0f, 0.5f}}}) {
        const render::Mesh mesh = render::BuildMesh(c.primitive);
        const int p = static_cast<int>(c.primitive);
        ASSERT_FALSE(mesh.indices.empty()) << p;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << p;
        // An assertion that stops the test, because the loops below index the vertices with these
        // values and a bad one would read past the end of the vector.
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << p;
        for (const render::Vertex& v : mesh.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4) << p;
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v.position), c.half + 1e-5f))) << p;
        }
        // Counter-clockwise seen from outside: each face's own normal agrees with its vertices'.
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const render::Vertex& a = mesh.vertices[mesh.indices[t]];
            const render::Vertex& b = mesh.vertices[mesh.indices[t + 1]];
            const render::Vertex& d = mesh.vertices[mesh.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // When two corners coincide the cross product is near zero and has no direction to
            // compare.
            if (glm::length(face) < 1e-7f) continue;  // the sliver at a pole
            // Only the sign matters, so neither side is normalised. The sum of the three normals
            // stands for the outside even on curved surfaces, where no single one matches the
            // face. Swapping two corners would flip the sign.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << p << " triangle " << t / 3;
        }
    }
}

// A name that is not known gives an empty optional rather than a default: "box" is the scene's
// word, so "cube" finds nothing.
TEST(Primitives, ShapeNamesMapToPrimitives) {
    EXPECT_EQ(render::PrimitiveNamed("capsule"), Primitive::Capsule);
    EXPECT_EQ(render::PrimitiveNamed("plane"), Primitive::Plane);
    EXPECT_FALSE(render::PrimitiveNamed("cube").has_value());
}

// Looking along +Z with Y up, +X must land on the right. A right-handed look-at matrix would put
// it on the left and mirror the scene.
TEST(ViewMatrices, TheSceneRightStaysOnTheScreenRight) {
    render::ViewPoint view;
    view.eye = {0, 0, 0};
    view.forward = {0, 0, 1};
    const glm::mat4 vp = render::Projection(view, 16.0f / 9.0f) * render::ViewMatrix(view);
    const glm::vec4 right = vp * glm::vec4(1, 0, 10, 1), ahead = vp * glm::vec4(0, 0, 10, 1);
    EXPECT_GT(right.x / right.w, 0);
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-5);
    EXPECT_GT(ahead.w, 0);  // in front of the eye
}

TEST(ViewMatrices, TheFrustumKeepsWhatMayShowAndDropsTheRest) {
    render::ViewPoint view;
    view.eye = {0, 0, 0};
    view.forward = {0, 0, 1};
    const render::Frustum frustum(render::Projection(view, 16.0f / 9.0f) * render::ViewMatrix(view));
    struct Case {
        const char* what;
        glm::vec3 at;
        float size;
        bool shows;
    };
    for (const Case& c : std::vector<Case>{
             {"ahead", {0, 0, 10}, 1, true},
             {"behind", {0, 0, -10}, 1, false},
             {"beyond the far clip", {0, 0, 1200}, 1, false},
             {"far off to the right", {60, 0, 10}, 1, false},
             {"off to the right but big enough to reach in", {60, 0, 10}, 120, true},
             {"just behind the eye, reaching past it", {0, 0, -1}, 4, true},
         }) {
        // The size goes into the matrix, so the test sees the box's reach: 120 wide at x = 60
        // spans 0 to 120 and enters the view, and 4 deep at z = -1 reaches z = 1.
        const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), c.at), glm::vec3(c.size));
        EXPECT_EQ(frustum.MayShow(world), c.shows) << c.what;
    }
}

TEST(FrameTimes, PercentilesAreNearestRanks) {
    desktop::FrameTimes times;
    EXPECT_EQ(times.Percentile(0.5), 0);
    // Added in descending order, so reading without sorting would show: the 50th value added is
    // 51, while the median expected is 50.
    for (int ms = 100; ms >= 1; --ms) times.Add(ms);  // 1..100 ms, in no order that helps
    struct Case {
        double share, ms;
    };
    // With 100 samples a share of 0.95 is the 95th smallest. A share of 0.001 falls within the
    // first rank, and 0 is also expected to give the smallest value.
    for (const Case& c : std::vector<Case>{{0.5, 50}, {0.95, 95}, {0.99, 99}, {1, 100}, {0, 1}, {0.001, 1}})
        EXPECT_EQ(times.Percentile(c.share), c.ms) << c.share;
    EXPECT_EQ(times.worst(), 100);
    std::ostringstream out;
    times.Report(out);
    EXPECT_EQ(out.str(), "frames: 100, median 50.00 ms, 95th 95.00 ms, 99th 99.00 ms, worst 100.00 ms\n");
}

}  // namespace
