// What the render system hands the backend to texture the screen-space interface with.
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteLibrary.h"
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

// The backend is told how many channels each texture has, so it reads the bytes there are: one
// for the font atlas, four for a coloured image.
TEST_F(OverlayTextureTest, TheRendererIsGivenTheAtlasAsOneChannelAndImagesAsRgba) {
    LoadScene(R"({"objects": [
        {"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}]},
        {"id": "label", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [300, 60]},
         "components": [{"type": "Text", "text": "Level 12"}]},
        {"id": "dot", "parent": "canvas", "transform": {"type": "RectTransform", "sizeDelta": [10, 10]},
         "components": [{"type": "Image", "sprite": "sprites/coin.png"}]}]})");
    Runtime().GetSystem<engine::RenderSystem>().SetRenderer(&backend);
    Step();
    const engine::Sprite& atlas = *engine::Font::Default().Atlas();
    const engine::SpritePtr coin = Runtime().GetSystem<engine::SpriteLibrary>().Get("sprites/coin.png");
    bool text = false, image = false;
    for (const engine::OverlayTexture& t : backend.textures) {
        const engine::Sprite* sprite = t.key == atlas.Id() ? &atlas : t.key == coin->Id() ? coin.get() : nullptr;
        if (!sprite) continue;
        (sprite == &atlas ? text : image) = true;
        EXPECT_EQ(t.channels, sprite == &atlas ? 1 : 4);
        EXPECT_EQ(t.pixels, sprite->Pixels().data());
        EXPECT_EQ(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * static_cast<size_t>(t.channels),
                  sprite->Pixels().size());
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(image);
}

}  // namespace
