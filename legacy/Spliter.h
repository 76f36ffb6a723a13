#pragma once
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/TextAnchor.h"

// A heading in the scene's object list from the older scenes: it keeps its own object free of
// children, moving every child to the top level of the scene (in its world place) each frame.
// The colours, alignment and extend flag describe how a scene editor draws the heading.
class Spliter : public engine::Component {
public:
    engine::Color TextColor() const { return textColor; }
    engine::Color BackgroundColor() const { return backgroundColor; }
    engine::TextAnchor TextAlignment() const { return textAlignment; }
    bool Extend() const { return extend; }

    void Update() override;

    ENGINE_FIELDS(Spliter, textColor, backgroundColor, textAlignment, extend)

private:
    engine::Color textColor = engine::Color::White();
    engine::Color backgroundColor = engine::Color::Black();
    engine::TextAnchor textAlignment = engine::TextAnchor::MiddleCenter;
    bool extend = false;
};
