/*
 * Plays a cue's sound, haptic tap and calls, and reads a cue from JSON. Reading checks each member
 * as it comes, building a local cue that is moved into the target at the end.
 */
#include "ui/FeedbackCue.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/services/Haptics.h"

namespace Morvel::UI {

void FeedbackCue::Play() const {
    if (!sound.empty()) engine::Audio::Get().Play(sound, volume);
    engine::Haptics::Get().Play(haptic);
    for (const engine::MethodCall& call : calls) call.Invoke();
}

}  // namespace Morvel::UI

void engine::FieldTraits<Morvel::UI::FeedbackCue>::Read(const Json& j, Morvel::UI::FeedbackCue& v, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected a cue {\"sound\": name, \"volume\": 0..1, \"haptic\": strength, \"calls\": [...]}, got " +
                 JsonExcerpt(j));
    // Starts from the defaults, so a member left out of the content gets its default value,
    // whatever v held before.
    Morvel::UI::FeedbackCue cue;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "sound") {
            FieldTraits<std::string>::Read(*it, cue.sound, ctx);
            // The name is looked up only while a runtime exists; without one it is accepted
            // unchecked. An empty name is valid and means no sound.
            if (!cue.sound.empty() && Runtime::Current() && !Audio::Get().HasSound(cue.sound))
                ctx.Fail("no sound named '" + cue.sound + "' in sounds/");
        } else if (it.key() == "volume") {
            FieldTraits<float>::Read(*it, cue.volume, ctx);
            // The negated range also refuses NaN, for which both comparisons are false.
            if (!(cue.volume >= 0.0f && cue.volume <= 1.0f)) ctx.Fail("a cue's volume is from 0 to 1");
        } else if (it.key() == "haptic") {
            FieldTraits<HapticStrength>::Read(*it, cue.haptic, ctx);
        } else if (it.key() == "calls") {
            FieldTraits<std::vector<MethodCall>>::Read(*it, cue.calls, ctx);
        } else {
            ctx.Fail("unknown cue member '" + it.key() + "' (sound, volume, haptic, calls)");
        }
    }
    v = std::move(cue);
}

void engine::FieldTraits<Morvel::UI::FeedbackCue>::Remap(Morvel::UI::FeedbackCue& v, const RemapTable& map) {
    // The calls are the one member passed on for remapping; the others are plain values.
    FieldTraits<std::vector<MethodCall>>::Remap(v.calls, map);
}
