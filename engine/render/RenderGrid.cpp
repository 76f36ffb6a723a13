/*
 * Finds the mesh renderers that may be in a view, using a growable grid of ground columns plus a
 * loose list for those not in a column. Each renderer stores its own column and slot, so it can be
 * unlinked without a search. BeginFrame comes first, then Cull for each view, then EndFrame. Cull
 * only queues renderers that should change lists, because it is walking those lists; EndFrame
 * makes the moves and retests some members in turn.
 */
#include "engine/render/RenderGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Takes the largest squared axis length and needs only one square root: a scale of (1, 2, 3) gives
// 1, 4 and 9, so 3.
float MaxAxisScale(const Matrix4x4& m) {
    const float sx = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
    const float sy = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
    const float sz = m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10];
    return std::sqrt(std::max({sx, sy, sz}));
}

// Coordinates past this are not binned (their renderers stay loose).
constexpr float kFar = 1e6f;

// Floor, not truncation: -1 falls in column -1 and 1 in column 0, where a plain cast would put
// both in 0. CellIndexAt checks against kFar first, which keeps the cast within int.
int ColumnOf(float coordinate) { return static_cast<int>(std::floor(coordinate / RenderGrid::kCellSize)); }

// The column range [first, last] of world coordinates [lo, hi], clipped to the grid's
// [origin, origin + count); false when they do not meet.
bool ColumnRange(float lo, float hi, int origin, int count, int& first, int& last) {
    // Stays in float until clipped, since a huge bound would not fit an int. With origin -2 and
    // count 5, the range -20 to 40 gives from 0 and to 4, so columns 0 to 4.
    const float from = std::floor(lo / RenderGrid::kCellSize) - static_cast<float>(origin);
    const float to = std::floor(hi / RenderGrid::kCellSize) - static_cast<float>(origin);
    if (!(to >= 0) || !(from < static_cast<float>(count))) return false;  // NaN too
    first = from > 0 ? static_cast<int>(from) : 0;
    last = to < static_cast<float>(count - 1) ? static_cast<int>(to) : count - 1;
    return true;
}

}  // namespace

Frustum Frustum::FromViewProjection(const Matrix4x4& vp) {
    Frustum f;
    // Gribb and Hartmann: the planes are sums and differences of the matrix rows.
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = std::sqrt(rows[i].x * rows[i].x + rows[i].y * rows[i].y + rows[i].z * rows[i].z);
        // Unit normals make the plane equation a distance that can be compared with a radius. A
        // plane of zero length becomes all zeros and rejects nothing.
        const float inv = len > 0 ? 1.0f / len : 0.0f;
        f.planes[i] = {rows[i].x * inv, rows[i].y * inv, rows[i].z * inv, rows[i].w * inv};
    }
    // The box around the eight corners of the clip cube taken back to the world.
    const Matrix4x4 inverse = vp.Inverse();
    // Starts inside out, so that the first corner sets both ends.
    f.boxMin = Vector3(kFar, kFar, kFar);
    f.boxMax = Vector3(-kFar, -kFar, -kFar);
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the counter choose the signs of x, y and z: corner 5 is (1, -1, 1).
        const Vector3 ndc(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
        const Vector3 p = inverse.MultiplyPoint(ndc);
        // A corner that cannot be taken back to the world widens the box to the full kFar range,
        // which leaves the culling to the planes.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            f.boxMin = Vector3(-kFar, -kFar, -kFar);
            f.boxMax = Vector3(kFar, kFar, kFar);
            break;
        }
        f.boxMin = Vector3(std::min(f.boxMin.x, p.x), std::min(f.boxMin.y, p.y), std::min(f.boxMin.z, p.z));
        f.boxMax = Vector3(std::max(f.boxMax.x, p.x), std::max(f.boxMax.y, p.y), std::max(f.boxMax.z, p.z));
    }
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. Near an edge of the volume, a sphere
// outside can still pass.
bool Frustum::SphereVisible(Vector3 c, float radius) const {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius) return false;
    return true;
}

bool Frustum::BoxVisible(Vector3 lo, Vector3 hi) const {
    // If even the corner furthest inside is behind a plane, the whole box is. Like the sphere
    // test, it may keep a box that lies outside.
    for (const Plane& p : planes) {
        // The corner furthest along the plane's normal.
        const float x = p.a >= 0 ? hi.x : lo.x, y = p.b >= 0 ? hi.y : lo.y, z = p.c >= 0 ? hi.z : lo.z;
        if (p.a * x + p.b * y + p.c * z + p.d < 0) return false;
    }
    return true;
}

// ---- membership -------------------------------------------------------------------------

void RenderGrid::Add(MeshRenderer& r) {
    // A renderer already in a list is left alone, so it cannot be entered twice.
    if (r.gridCell_ != MeshRenderer::kGridNone) return;
    r.gridStrayed_ = false;
    r.gridCell_ = MeshRenderer::kGridLoose;
    r.gridSlot_ = static_cast<int32_t>(loose_.size());
    loose_.push_back(&r);
}

void RenderGrid::Remove(MeshRenderer& r) {
    // EndFrame follows the queued pointers, so a renderer that leaves must be taken out of the
    // queues too. The flag spares the search for those not queued.
    if (r.gridQueued_) {
        toBin_.erase(std::remove(toBin_.begin(), toBin_.end(), &r), toBin_.end());
        strayed_.erase(std::remove(strayed_.begin(), strayed_.end(), &r), strayed_.end());
        r.gridQueued_ = false;
    }
    Unlink(r);
}

// Going through Add clears the strayed mark, so a renderer that had been kept loose can be binned
// again. A disabled one stays out.
void RenderGrid::Rebin(MeshRenderer& r) {
    if (r.gridCell_ == MeshRenderer::kGridNone) return;
    Remove(r);
    Add(r);
}

// Removes in constant time by moving the last entry into the gap: taking A from {A, B, C} leaves
// {C, B}, with C's slot now 0. Order is not kept, and the column's height range and radius do not
// shrink.
void RenderGrid::Unlink(MeshRenderer& r) {
    std::vector<MeshRenderer*>* list = nullptr;
    if (r.gridCell_ >= 0)
        list = &cells_[static_cast<size_t>(r.gridCell_)].members;
    else if (r.gridCell_ == MeshRenderer::kGridLoose)
        list = &loose_;
    if (list) {
        const auto slot = static_cast<size_t>(r.gridSlot_);
        MeshRenderer* last = list->back();
        (*list)[slot] = last;
        last->gridSlot_ = static_cast<int32_t>(slot);
        list->pop_back();
    }
    r.gridCell_ = MeshRenderer::kGridNone;
    r.gridSlot_ = -1;
}

// With strayed true, the renderer is no longer queued for binning by Cull and stays loose until
// Add resets the mark.
void RenderGrid::Loosen(MeshRenderer& r, bool strayed) {
    Unlink(r);
    r.gridStrayed_ = strayed;
    r.gridCell_ = MeshRenderer::kGridLoose;
    r.gridSlot_ = static_cast<int32_t>(loose_.size());
    loose_.push_back(&r);
}

void RenderGrid::Bin(MeshRenderer& r, Vector3 center, float radius) {
    // Must come before the reference to the cell is taken, as it may replace the whole cells_
    // vector.
    const int index = CellIndexAt(center);
    if (index < 0) {
        r.gridStrayed_ = true;  // too far out for the grid: tested every view
        return;
    }
    Unlink(r);
    Cell& cell = cells_[static_cast<size_t>(index)];
    // An emptied column still holds its old heights, so its first new member restarts the range.
    // The radius only grows, which keeps the column's test box large enough.
    if (cell.members.empty()) cell.yMin = cell.yMax = center.y;
    cell.yMin = std::min(cell.yMin, center.y);
    cell.yMax = std::max(cell.yMax, center.y);
    cell.radius = std::max(cell.radius, radius);
    maxPad_ = std::max(maxPad_, kSlack + cell.radius);
    r.gridCell_ = index;
    r.gridSlot_ = static_cast<int32_t>(cell.members.size());
    cell.members.push_back(&r);
}

int RenderGrid::CellIndexAt(Vector3 c) {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(std::abs(c.x) < kFar) || !(std::abs(c.z) < kFar)) return -1;
    const int x = ColumnOf(c.x), z = ColumnOf(c.z);
    // Columns run along x within each z row: with x0_ -2, z0_ 0 and nx_ 5, column (1, 2) has index
    // 2 * 5 + 3 = 13.
    if (nx_ > 0 && x >= x0_ && x < x0_ + nx_ && z >= z0_ && z < z0_ + nz_) return (z - z0_) * nx_ + (x - x0_);
    // Grow to hold it, by at least the present size on the side it lies (as a vector grows), so
    // a track binned front to back re-lays the grid a logarithmic number of times.
    int x0 = x, x1 = x, z0 = z, z1 = z;
    if (nx_ > 0) {
        x0 = std::min(x0_, x);
        x1 = std::max(x0_ + nx_ - 1, x);
        z0 = std::min(z0_, z);
        z1 = std::max(z0_ + nz_ - 1, z);
        const auto tight = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
        // Even the smallest rectangle holding both the old grid and the new column is too large,
        // so the grid stays as it is.
        if (tight > kMaxCells) return -1;
        if (x < x0_) x0 = std::min(x0, x0_ - nx_);
        // Columns 0 to 9 asked for column 10 grow to 0 to 19, not just to 10.
        if (x >= x0_ + nx_) x1 = std::max(x1, x0_ + 2 * nx_ - 1);
        if (z < z0_) z0 = std::min(z0, z0_ - nz_);
        if (z >= z0_ + nz_) z1 = std::max(z1, z0_ + 2 * nz_ - 1);
        // Growing generously would pass the limit, so fall back to the tight rectangle, already
        // known to fit.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) {
            x0 = std::min(x0_, x);
            x1 = std::max(x0_ + nx_ - 1, x);
            z0 = std::min(z0_, z);
            z1 = std::max(z0_ + nz_ - 1, z);
        }
    }
    const int nx = x1 - x0 + 1, nz = z1 - z0 + 1;
    std::vector<Cell> cells(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    for (int oz = 0; oz < nz_; ++oz)
        for (int ox = 0; ox < nx_; ++ox) {
            // The same world column has a new index once the origin or width changes. If x0_ goes
            // from 0 to -10, old offset 3 becomes 13.
            const int index = (oz + z0_ - z0) * nx + (ox + x0_ - x0);
            Cell& cell = cells[static_cast<size_t>(index)];
            cell = std::move(cells_[static_cast<size_t>(oz * nx_ + ox)]);
            // Members keep their column index for Unlink and Retest, so it must follow the move.
            for (MeshRenderer* member : cell.members) member->gridCell_ = index;
        }
    cells_ = std::move(cells);
    x0_ = x0;
    z0_ = z0;
    nx_ = nx;
    nz_ = nz;
    // The refresh position refers to the old layout, so it starts over.
    refreshCell_ = refreshMember_ = 0;
    return (z - z0_) * nx_ + (x - x0_);
}

// ---- views ------------------------------------------------------------------------------

bool RenderGrid::Measure(const MeshRenderer& r, const Matrix4x4*& model, Vector3& center, float& radius) {
    const Mesh* mesh = r.GetMesh();
    if (!mesh || r.materials.empty() || mesh->batchSlot < 0) return false;
    // Points at the transform's matrix, not a copy, and Cull passes this pointer on in its
    // results.
    model = &r.GetTransform().LocalToWorldMatrix();
    center = model->MultiplyPoint3x4(mesh->boundsCenter);
    // The largest axis scale keeps the sphere around the mesh when the scale is uneven.
    radius = mesh->boundsRadius * MaxAxisScale(*model);
    return true;
}

bool RenderGrid::Inside(int index, Vector3 c) const {
    // Takes the index apart again. In the 5-wide grid starting at x -2, index 13 is x column 1,
    // spanning 16 to 32, and the slack accepts 12 to 36.
    const float x = static_cast<float>(x0_ + index % nx_) * kCellSize;
    const float z = static_cast<float>(z0_ + index / nx_) * kCellSize;  // NOLINT(bugprone-integer-division): the row
    return c.x >= x - kSlack && c.x <= x + kCellSize + kSlack && c.z >= z - kSlack && c.z <= z + kCellSize + kSlack;
}

void RenderGrid::Cull(const Frustum& view, std::vector<Visible>& out) {
    out.clear();
    const Matrix4x4* model = nullptr;
    Vector3 center;
    float radius = 0;
    for (MeshRenderer* r : loose_) {
        if (!Measure(*r, model, center, radius)) continue;
        // The flag keeps a renderer seen by several views in a frame from being queued more than
        // once.
        if (!r->gridStrayed_ && !r->gridQueued_) {
            r->gridQueued_ = true;
            toBin_.push_back(r);
        }
        if (view.SphereVisible(center, radius)) out.push_back({r, model, center, radius});
    }
    if (nx_ == 0) return;
    int xFirst, xLast, zFirst, zLast;
    // Members can reach past their column by the slack plus their radius, so the view's box is
    // widened by the largest such reach. Otherwise a big mesh centred just outside the box would
    // be missed.
    if (!ColumnRange(view.boxMin.x - maxPad_, view.boxMax.x + maxPad_, x0_, nx_, xFirst, xLast) ||
        !ColumnRange(view.boxMin.z - maxPad_, view.boxMax.z + maxPad_, z0_, nz_, zFirst, zLast))
        return;
    for (int z = zFirst; z <= zLast; ++z)
        for (int x = xFirst; x <= xLast; ++x) {
            const int index = z * nx_ + x;
            Cell& cell = cells_[static_cast<size_t>(index)];
            if (cell.members.empty()) continue;
            const float pad = kSlack + cell.radius;
            // With a radius of 3 the pad is 7, so column 1 is tested from 9 to 39 instead of 16 to
            // 32.
            const Vector3 lo(static_cast<float>(x0_ + x) * kCellSize - pad, cell.yMin - pad,
                             static_cast<float>(z0_ + z) * kCellSize - pad);
            const Vector3 hi(lo.x + kCellSize + 2 * pad, cell.yMax + pad, lo.z + kCellSize + 2 * pad);
            if (!view.BoxVisible(lo, hi)) continue;
            for (MeshRenderer* r : cell.members) {
                if (!Measure(*r, model, center, radius)) continue;
                // A strayed member is only queued here; it is still tested and drawn in this view.
                if (!Inside(index, center)) {
                    if (!r->gridQueued_) {
                        r->gridQueued_ = true;
                        strayed_.push_back(r);
                    }
                } else {
                    // Still in its column: the column's bounds follow it.
                    cell.yMin = std::min(cell.yMin, center.y);
                    cell.yMax = std::max(cell.yMax, center.y);
                    if (radius > cell.radius) {
                        cell.radius = radius;
                        maxPad_ = std::max(maxPad_, kSlack + radius);
                    }
                }
                if (view.SphereVisible(center, radius)) out.push_back({r, model, center, radius});
            }
        }
}

void RenderGrid::Retest(MeshRenderer& r) {
    const Matrix4x4* model = nullptr;
    Vector3 center;
    float radius = 0;
    // One with nothing to draw has no usable bounds and keeps its place.
    if (!Measure(r, model, center, radius)) return;
    // The renderer must be in a column, as the index is used unchecked.
    Cell& cell = cells_[static_cast<size_t>(r.gridCell_)];
    if (!Inside(r.gridCell_, center)) {
        Loosen(r, true);
        return;
    }
    cell.yMin = std::min(cell.yMin, center.y);
    cell.yMax = std::max(cell.yMax, center.y);
    if (radius > cell.radius) {
        cell.radius = radius;
        maxPad_ = std::max(maxPad_, kSlack + radius);
    }
}

void RenderGrid::BeginFrame(Vector3 camera) {
    // The first call has no earlier position to compare with, so it never counts as a jump.
    const bool jumped = haveCamera_ && (camera - lastCamera_).Magnitude() > kCellSize;
    lastCamera_ = camera;
    haveCamera_ = true;
    if (!jumped) return;
    // Members leave their list from the back, so each is tested once.
    for (Cell& cell : cells_)
        for (size_t i = cell.members.size(); i-- > 0;) Retest(*cell.members[i]);
}

void RenderGrid::EndFrame() {
    // Strayed members go first and are marked, so the binning below leaves them alone.
    for (MeshRenderer* r : strayed_) {
        r->gridQueued_ = false;
        if (r->gridCell_ >= 0) Loosen(*r, true);
    }
    strayed_.clear();
    for (MeshRenderer* r : toBin_) {
        r->gridQueued_ = false;
        const Matrix4x4* model = nullptr;
        Vector3 center;
        float radius = 0;
        // Measured again, since the renderer may have moved or lost its mesh after the view queued
        // it.
        if (r->gridCell_ == MeshRenderer::kGridLoose && !r->gridStrayed_ && Measure(*r, model, center, radius))
            Bin(*r, center, radius);
    }
    toBin_.clear();
    // Without columns there is nothing to index, and the wrap below would divide by zero.
    if (cells_.empty()) return;
    // The refresh: the next members in column order, from where the last frame stopped. Passing
    // over a column costs as much as a member, so a sparse grid costs no more.
    for (int budget = kRefreshPerFrame; budget > 0; --budget) {
        Cell& cell = cells_[refreshCell_];
        if (refreshMember_ >= cell.members.size()) {
            // Wraps to the first column after the last. This step uses up budget too, so the loop
            // ends even when every column is empty.
            refreshCell_ = (refreshCell_ + 1) % cells_.size();
            refreshMember_ = 0;
            continue;
        }
        const size_t before = cell.members.size();
        Retest(*cell.members[refreshMember_]);
        if (cell.members.size() == before) ++refreshMember_;  // one that left was replaced by the last
    }
}

}  // namespace engine
