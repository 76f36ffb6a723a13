/*
 * Builds triangle meshes from shape names and from OBJ text, bringing both to the same finished
 * form: vertices with normals, triangle indices, sub-mesh ranges and a bounding sphere. The shape
 * builders append to one mesh through shared helpers and do not mind which way their triangles
 * run. FixWinding then turns each triangle to agree with its vertex normals, so the normals must
 * be set before it runs. An unknown shape name gives nullopt, while a bad file throws ContentError
 * through Fail.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/assets/ContentError.h"

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// The corners must follow the outline in either direction, because the quad is split along a-c
// into a, b, c and a, c, d.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Each face has its own four vertices (24 in all), so normals stay flat at the edges.
            // Opposite faces share u and v, so one of each pair is wound against its normal until
            // FixWinding swaps it.
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3] * h;
            const Vector3 v = axes[(axis + 2) % 3] * h;
            const Vector3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

// A surface of revolution about y from a profile of (radius, height, normal radial, normal y).
struct ProfilePoint {
    // The normal (nr, ny) may have any length but zero, since Revolve normalizes it.
    float radius, y, nr, ny;
};
// Vertices go in column by column, one column of profile points per angle. The last column repeats
// the first one's place, so the strip closes without wrapping indices.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const auto rows = static_cast<uint32_t>(profile.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float cx = std::cos(a), sz = std::sin(a);
        for (const ProfilePoint& p : profile)
            m.vertices.push_back(
                {{p.radius * cx, p.y, p.radius * sz}, Vector3(p.nr * cx, p.ny, p.nr * sz).Normalized()});
    }
    for (int s = 0; s < segments; ++s) {
        for (uint32_t r = 0; r + 1 < rows; ++r) {
            // i1 is the same row one column on. With base 0 and 2 rows, s = 1 and r = 0 give i0 =
            // 2 and i1 = 4, hence triangles 2, 4, 5 and 2, 5, 3.
            const uint32_t i0 = base + static_cast<uint32_t>(s) * rows + r;
            const uint32_t i1 = i0 + rows;
            for (uint32_t i : {i0, i1, i1 + 1, i0, i1 + 1, i0 + 1}) m.indices.push_back(i);
        }
    }
}

// Angles start at the outermost point: -pi/2 is the bottom and pi/2 the top. Both ends are
// included, giving steps + 1 points; steps divides, so it must be at least 1.
std::vector<ProfilePoint> Arc(float radius, float centerY, float fromAngle, float toAngle, int steps) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({radius * std::cos(a), centerY + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    return out;
}

// A fan around a centre vertex. The rim has vertices of its own, as its normals point along y and
// cannot be shared with the side wall.
void Disc(Mesh& m, float radius, float y, float ny, int segments) {
    const auto center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}});
    }
    for (int s = 0; s < segments; ++s)
        for (uint32_t i : {center, center + 1 + static_cast<uint32_t>(s), center + 2 + static_cast<uint32_t>(s)})
            m.indices.push_back(i);
}

// `detail` 4 is the full tessellation, 3 three quarters of it each way (the middle versions), 2
// half (the coarse ones).
Mesh Sphere(int detail) {
    Mesh m;
    // Detail 4 gives 33 columns of 17 points, 561 vertices; detail 2 gives 17 columns of 9, 153
    // vertices.
    Revolve(m, Arc(0.5f, 0.0f, -kPi / 2, kPi / 2, 4 * detail), 8 * detail);
    return m;
}

Mesh Capsule(int detail) {
    Mesh m;
    auto profile = Arc(0.5f, -0.5f, -kPi / 2, 0.0f, 2 * detail);
    auto top = Arc(0.5f, 0.5f, 0.0f, kPi / 2, 2 * detail);
    // No points are needed for the straight wall: Revolve joins the lower arc's last point (radius
    // 0.5, y -0.5) to the upper arc's first (radius 0.5, y 0.5), and both normals point straight
    // outwards.
    profile.insert(profile.end(), top.begin(), top.end());
    Revolve(m, profile, 8 * detail);
    return m;
}

Mesh Cylinder(int detail) {
    Mesh m;
    Revolve(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, 8 * detail);
    // The caps use the side's segment count so that their rims meet it without gaps.
    Disc(m, 0.5f, 1.0f, 1.0f, 8 * detail);
    Disc(m, 0.5f, -1.0f, -1.0f, 8 * detail);
    return m;
}

Mesh Cone(int detail) {
    Mesh m;
    // Slant normal of a cone of height 1 and radius 0.5.
    const float nr = 1.0f, ny = 0.5f;
    // The apex is repeated in each column, so every copy can carry the slant normal of its own
    // direction.
    Revolve(m, {{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, 8 * detail);
    Disc(m, 0.5f, -0.5f, -1.0f, 8 * detail);
    return m;
}

Mesh Plane() {
    Mesh m;
    AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::Up());
    return m;
}

Mesh Quad() {
    Mesh m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::Back());
    return m;
}

Mesh Torus(int detail) {
    Mesh m;
    const float major = 0.4f, minor = 0.1f;
    const int steps = 4 * detail;
    std::vector<ProfilePoint> ring;
    // The last point repeats the first, because Revolve joins only neighbouring rows and would
    // otherwise leave the tube open.
    for (int i = 0; i <= steps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
        ring.push_back({major + minor * std::cos(a), minor * std::sin(a), std::cos(a), std::sin(a)});
    }
    Revolve(m, ring, 12 * detail);
    return m;
}

// Sub-mesh, winding and bounds of a primitive just built.
Mesh Finished(Mesh m, std::string_view name) {
    m.name = std::string(name);
    m.subMeshes.push_back({0, static_cast<uint32_t>(m.indices.size())});
    m.FixWinding();
    m.RecalculateBounds();
    return m;
}

[[noreturn]] void Fail(const std::string& label, size_t line, const std::string& message) {
    throw ContentError(label + (line ? ":" + std::to_string(line) : std::string()) + ": " + message);
}
}  // namespace

// This list has to match the names handled in Primitive; a shape added to one must be added to the
// other.
bool Mesh::IsPrimitiveName(std::string_view name) {
    for (std::string_view p : {"cube", "sphere", "capsule", "cylinder", "cone", "plane", "quad", "torus"})
        if (name == p) return true;
    return false;
}

std::optional<Mesh> Mesh::Primitive(std::string_view name) {
    Mesh m;
    if (name == "cube")
        m = Cube();
    else if (name == "sphere")
        m = Sphere(4);
    else if (name == "capsule")
        m = Capsule(4);
    else if (name == "cylinder")
        m = Cylinder(4);
    else if (name == "cone")
        m = Cone(4);
    else if (name == "plane")
        m = Plane();
    else if (name == "quad")
        m = Quad();
    else if (name == "torus")
        m = Torus(4);
    else
        return std::nullopt;
    return Finished(std::move(m), name);
}

namespace {
// A curved primitive at `detail` (see Sphere), or nothing.
std::optional<Mesh> CurvedPrimitive(std::string_view name, int detail) {
    if (name == "sphere") return Finished(Sphere(detail), name);
    if (name == "capsule") return Finished(Capsule(detail), name);
    if (name == "torus") return Finished(Torus(detail), name);
    if (name == "cylinder") return Finished(Cylinder(detail), name);
    if (name == "cone") return Finished(Cone(detail), name);
    // Cube, plane and quad end up here too, so callers must expect nothing for valid primitive
    // names as well.
    return std::nullopt;
}
}  // namespace

std::optional<Mesh> Mesh::MiddlePrimitive(std::string_view name) { return CurvedPrimitive(name, 3); }
std::optional<Mesh> Mesh::CoarsePrimitive(std::string_view name) { return CurvedPrimitive(name, 2); }

Mesh Mesh::LoadObj(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file);
    if (!in) Fail(label, 0, "mesh file not found");
    Mesh m;
    m.name = label;
    std::vector<Vector3> positions, normals;
    std::string text;
    size_t lineNumber = 0;
    // Covers the indices added since the last sub-mesh ended. After 36 indices and then 12 more,
    // the ranges are {0, 36} and {36, 12}; statements with no faces between them add no empty
    // range.
    auto closeSubMesh = [&] {
        const auto end = static_cast<uint32_t>(m.indices.size());
        const uint32_t start = m.subMeshes.empty() ? 0 : m.subMeshes.back().firstIndex + m.subMeshes.back().indexCount;
        if (end > start) m.subMeshes.push_back({start, end - start});
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        std::istringstream line(text);
        std::string kind;
        if (!(line >> kind) || kind[0] == '#') continue;
        if (kind == "v" || kind == "vn") {
            Vector3 v;
            if (!(line >> v.x >> v.y >> v.z)) Fail(label, lineNumber, "expected three numbers after '" + kind + "'");
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "f") {
            std::vector<MeshVertex> face;
            bool hasNormals = true;
            std::string corner;
            while (line >> corner) {
                int vi = 0, ni = 0;
                const size_t slash = corner.find('/');
                const size_t last = corner.rfind('/');
                // "3/4/5" and "3//5" both give vi = 3 and ni = 5. stoi throws on text that is no
                // number and on values too large for int, and both are reported with the line.
                try {
                    vi = std::stoi(corner.substr(0, slash));
                    if (slash != std::string::npos && last + 1 < corner.size()) ni = std::stoi(corner.substr(last + 1));
                } catch (const std::exception&) {
                    Fail(label, lineNumber, "cannot read face corner '" + corner + "'");
                }
                // Negative indices count back from the latest position: with 8 read so far, -1
                // becomes 8. Positions must therefore come before the faces that use them.
                if (vi < 0) vi += static_cast<int>(positions.size()) + 1;
                if (vi < 1 || vi > static_cast<int>(positions.size()))
                    Fail(label, lineNumber, "vertex index out of range");
                // With no slash or a single one, slash equals last and the corner names no normal.
                // One such corner is enough to give the whole face a computed normal.
                if (slash == last || ni == 0) hasNormals = false;
                if (ni < 0) ni += static_cast<int>(normals.size()) + 1;
                if (slash != last && ni != 0 && (ni < 1 || ni > static_cast<int>(normals.size())))
                    Fail(label, lineNumber, "normal index out of range");
                face.push_back({positions[vi - 1], ni > 0 ? normals[ni - 1].Normalized() : Vector3()});
            }
            if (face.size() < 3) Fail(label, lineNumber, "a face needs at least three corners");
            if (!hasNormals) {
                // Counter-clockwise as seen from outside: the outward normal is -(b-a)x(c-a).
                const Vector3 n =
                    -Vector3::Cross(face[1].position - face[0].position, face[2].position - face[0].position);
                for (MeshVertex& v : face) v.normal = n.Normalized();
            }
            const auto base = static_cast<uint32_t>(m.vertices.size());
            m.vertices.insert(m.vertices.end(), face.begin(), face.end());
            // A fan from corner 0, which suits convex faces: four corners give 0, 1, 2 and 0, 2,
            // 3.
            for (uint32_t i = 1; i + 1 < face.size(); ++i)
                for (uint32_t k : {0u, i, i + 1}) m.indices.push_back(base + k);
        } else if (kind == "g" || kind == "usemtl" || kind == "o") {
            // Only the split is kept; the group, object or material name is dropped.
            closeSubMesh();
        }
        // Other OBJ statements (vt, s, mtllib) do not affect flat-coloured drawing.
    }
    // The last group has no statement after it to close it.
    closeSubMesh();
    if (m.subMeshes.empty()) Fail(label, 0, "mesh file has no faces");
    m.FixWinding();
    m.RecalculateBounds();
    return m;
}

// The sphere is centred on the bounding box but reaches only to the farthest vertex, which can be
// tighter than the box's corners: the unit sphere gets about 0.5, not 0.87. Run it again whenever
// positions change.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsCenter = {};
        boundsRadius = 0;
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    boundsCenter = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const MeshVertex& v : vertices) r2 = std::max(r2, (v.position - boundsCenter).SqrMagnitude());
    boundsRadius = std::sqrt(r2);
}

// Only the order within a triple changes, so sub-mesh ranges stay valid and a second run changes
// nothing.
void Mesh::FixWinding() {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        const Vector3 facing = -Vector3::Cross(b.position - a.position, c.position - a.position);
        // For corners (0,0,0), (1,0,0), (0,1,0) the facing is (0,0,-1); with normals of (0,0,1)
        // the dot product is -3, so the last two swap. Triangles without area give 0 and are left
        // alone.
        if (Vector3::Dot(facing, a.normal + b.normal + c.normal) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
}

}  // namespace engine
