#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

class MeshRenderer;

// A view volume: six planes with normals pointing inside, and the world box around it.
struct Frustum {
    struct Plane {
        float a, b, c, d;
    };
    Plane planes[6];
    Vector3 boxMin;
    Vector3 boxMax;

    static Frustum FromViewProjection(const Matrix4x4& viewProjection);
    bool SphereVisible(Vector3 center, float radius) const;
    bool BoxVisible(Vector3 lo, Vector3 hi) const;
};

// Where the render system finds the renderers in a view, so that culling costs what is seen
// rather than what exists. Renderers are binned by the centre of their bounds into columns of
// kCellSize x kCellSize units over the ground (x, z), each with the height range and the
// largest radius of its members; a view tests the columns its box covers, then the members of
// those it sees, one by one.
//
// A member may wander up to kSlack units out of its column (a swinging bob, a bobbing pickup)
// and stay there. One found further out, whenever it is tested, leaves the grid for the loose
// list, tested every view, until it is disabled: what runs, flies or is carried about ends up
// there. A renderer enters the loose list when enabled and is binned at its first test. A member
// that jumps away while its column is out of view is found by the refresh, which retests
// kRefreshPerFrame members (or empty columns) a frame in turn, and by the full retest made whenever the camera
// jumps (a restart, a cut).
class RenderGrid {
public:
    static constexpr float kCellSize = 16.0f;     // world units
    static constexpr float kSlack = 4.0f;         // world units a member may stray from its column
    static constexpr int kRefreshPerFrame = 128;  // members retested a frame in turn
    static constexpr int kMaxCells = 1 << 16;     // renderers beyond a grid this large stay loose

    // A renderer in a view, with the world matrix it was tested with.
    struct Visible {
        MeshRenderer* renderer;
        const Matrix4x4* model;
        Vector3 center;
        float radius;  // of the bounding sphere, world units
    };

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    // Re-tests a renderer whose mesh changed as if it had just been enabled.
    void Rebin(MeshRenderer& renderer);

    // Once a frame before the views, with the first camera's position: every member is
    // retested when it moved more than a column since the last frame.
    void BeginFrame(Vector3 cameraPosition);
    // Fills `out` with the renderers that may be in the view (their bounding spheres meet it).
    void Cull(const Frustum& view, std::vector<Visible>& out);
    // Once a frame after the views: bins, moves out what strayed, and refreshes members in turn.
    void EndFrame();

    size_t LooseCount() const { return loose_.size(); }

private:
    struct Cell {
        std::vector<MeshRenderer*> members;
        float yMin = 0, yMax = 0;  // of the members' centres
        float radius = 0;          // the largest member radius seen
    };
    // Where a renderer's bounds are now; false when it has no mesh to draw.
    static bool Measure(const MeshRenderer& r, const Matrix4x4*& model, Vector3& center, float& radius);

    bool Inside(int index, Vector3 center) const;  // within kSlack of column `index`
    int CellIndexAt(Vector3 center);               // grows the grid to hold it; -1 when it cannot
    void Bin(MeshRenderer& r, Vector3 center, float radius);
    void Loosen(MeshRenderer& r, bool strayed);
    void Unlink(MeshRenderer& r);
    void Retest(MeshRenderer& r);

    std::vector<Cell> cells_;  // nx_ x nz_ columns from column (x0_, z0_), by z then x
    int x0_ = 0, z0_ = 0, nx_ = 0, nz_ = 0;
    float maxPad_ = 0;  // kSlack plus the largest member radius of any column
    std::vector<MeshRenderer*> loose_;
    std::vector<MeshRenderer*> toBin_;    // loose renderers seen binnable during the views
    std::vector<MeshRenderer*> strayed_;  // members seen out of their column during the views
    size_t refreshCell_ = 0, refreshMember_ = 0;
    Vector3 lastCamera_;
    bool haveCamera_ = false;
};

}  // namespace engine
