// What the render system hands the backend to texture the screen-space interface with.
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NullRenderer.h"

namespace {

// Remembers the textures of the screen-space overlay's draws.
class TextureRecorder : public testing_support::NullRenderer {
public:
    void DrawOverlay(const engine::OverlayVertex* vertices, size_t count,
                     const engine::OverlayTexture& texture) override {
        NullRenderer::DrawOverlay(vertices, count, texture);
        textures.push_back(texture);
    }
    std::vector<engine::OverlayTexture> textures;
};

class OverlayTextureTest : public testing_support::HeadlessFixture {
protected:
    void TearDown() override { Runtime().GetSystem<engine::RenderSystem>().SetRenderer(nullptr); }
    TextureRecorder backend;
};

// The backend is told the atlas has one channel, so it uploads w x h bytes, not four times that.
TEST_F(OverlayTextureTest, TheRendererIsGivenTheAtlasAsOneChannelAndImagesAsRgba) {
    LoadScene(R"({"objects": [
        {"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
        {"id": "label", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [300, 60]},
         "components": [{"type": "Text", "text": "Level 12"}]},
        {"id": "dot", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [10, 10]},
         "components": [{"type": "Image", "sprite": "builtin/circle"}]}]})");
    Runtime().GetSystem<engine::RenderSystem>().SetRenderer(&backend);
    Step();
    const engine::Sprite& atlas = *engine::Font::Default().Atlas();
    bool text = false, image = false;
    for (const engine::OverlayTexture& t : backend.textures) {
        if (t.key == atlas.Id()) {
            text = true;
            EXPECT_EQ(t.channels, 1);
            EXPECT_EQ(t.pixels, atlas.Pixels().data());
            EXPECT_EQ(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), atlas.Pixels().size());
        } else if (t.pixels) {
            image = true;
            EXPECT_EQ(t.channels, 4);
        }
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(image);
}

}  // namespace
