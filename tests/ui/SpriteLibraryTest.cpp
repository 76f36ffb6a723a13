// How the sprite library keeps what it loads.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SpriteLibraryTest : public testing_support::HeadlessFixture {};

// A white image (an icon tinted by its image's colour) is kept as its alpha, pixel for pixel;
// one with colour stays RGBA; the built-in shapes are white and single channel too.
TEST_F(SpriteLibraryTest, AnImageWhiteThroughoutIsKeptAsItsAlphaAndAColouredOneAsRgba) {
    engine::SpriteLibrary& library = Runtime().GetSystem<engine::SpriteLibrary>();
    struct Case {
        std::string name;
        int channels;
    };
    for (const Case& c : {Case{"sprites/star.png", 1}, Case{"sprites/coin.png", 4}}) {
        SCOPED_TRACE(c.name);
        const engine::SpritePtr kept = library.Get(c.name);
        const auto file = engine::Sprite::Load(Runtime().ContentRoot() / c.name, c.name);
        ASSERT_EQ(kept->Channels(), c.channels);
        ASSERT_EQ(kept->Width(), file->Width());
        ASSERT_EQ(kept->Height(), file->Height());
        const size_t pixels = static_cast<size_t>(file->Width()) * static_cast<size_t>(file->Height());
        ASSERT_EQ(kept->Pixels().size(), pixels * static_cast<size_t>(c.channels));
        size_t differing = 0;
        for (size_t i = 0; i < pixels; ++i)
            differing += c.channels == 1 ? kept->Pixels()[i] != file->Pixels()[i * 4 + 3]
                                         : kept->Pixels()[i * 4 + 3] != file->Pixels()[i * 4 + 3];
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(library.Get(c.name), kept) << "loaded once";
    }
    for (const char* shape : {"builtin/square", "builtin/circle", "builtin/rounded"}) {
        const engine::SpritePtr s = library.Get(shape);
        EXPECT_EQ(s->Channels(), 1) << shape;
        EXPECT_EQ(s->Pixels().size(), static_cast<size_t>(s->Width()) * static_cast<size_t>(s->Height())) << shape;
    }
}

}  // namespace
