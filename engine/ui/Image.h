#pragma once
#include <array>

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array names{"Simple", "Filled", "Sliced"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};

// A sprite (or plain colour) filling its rectangle. A Filled image (imageType) draws only the part given by
// fillAmount (0..1):
//   Horizontal, fillOrigin 0 from the left, 1 from the right;
//   Vertical, fillOrigin 0 from the bottom, 1 from the top;
//   Radial90 about a corner, fillOrigin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
//   Radial180 about the middle of an edge, fillOrigin 0 bottom, 1 left, 2 top, 3 right;
//   Radial360 about the centre, starting at fillOrigin 0 bottom, 1 right, 2 top, 3 left.
// Radial fills sweep clockwise unless fillClockwise is false; their angles are measured with the
// rectangle mapped to a square, so Radial90 at 0.5 reaches the opposite corner. With preserveAspect the sprite is
// drawn at its own aspect ratio, centred in the rectangle.
// A Sliced image is a nine-slice: the sprite's border (left, bottom, right, top, in sprite pixels,
// one sprite pixel per canvas unit) keeps its size at the corners and edges while the middle
// stretches, so a rounded button keeps round ends at any width. Where the rectangle is smaller
// than two opposite borders, every border shrinks by one factor, so the corners keep their shape.
class Image final : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    ImageType Type() const { return imageType; }
    void SetType(ImageType t) { imageType = t; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod m) { fillMethod = m; }
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int origin) { fillOrigin = origin; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool clockwise) { fillClockwise = clockwise; }
    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    Vector4 Border() const { return border; }
    void SetBorder(Vector4 b) { border = b; }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool on) { preserveAspect = on; }

    void Draw(UiDrawList& list, Color drawColor) override;
    void OnValidate() override;

    ENGINE_FIELDS_EXTEND(Image, Graphic, sprite, imageType, fillMethod, fillOrigin, fillClockwise, fillAmount,
                         preserveAspect, border)

private:
    void DrawSliced(UiDrawList& list, Color drawColor, const Rect& rect);

    SpritePtr sprite;  // a sprite name; none: a plain rectangle of the colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;  // used by Filled
    int fillOrigin = 0;                              // 0..3, per fill method (above)
    bool fillClockwise = true;                       // radial fills
    float fillAmount = 1.0f;                         // 0..1, the part drawn by Filled
    bool preserveAspect = false;
    Vector4 border;  // sprite pixels: left, bottom, right, top; used by Sliced
};

}  // namespace engine
