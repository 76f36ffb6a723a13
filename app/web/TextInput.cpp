// The page's text field and the game's: a phone's keyboard types into a hidden <input> of the
// page (page.js), which hands each piece of text and each erase to the game here as the SDL
// events a physical keyboard would make. The page asks er_text_input_wanted() every frame to
// know when to focus that <input> (and so bring the keyboard up) and when to let it go.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

extern "C" {

EMSCRIPTEN_KEEPALIVE int er_text_input_wanted() { return SDL_IsTextInputActive() ? 1 : 0; }

// Text typed, in UTF-8; split into the pieces an SDL text event holds, never inside a character.
EMSCRIPTEN_KEEPALIVE void er_text_typed(const char* utf8) {
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    size_t length = std::strlen(utf8);
    while (length > 0) {
        size_t piece = length < room ? length : room;
        while (piece < length && (static_cast<unsigned char>(utf8[piece]) & 0xC0) == 0x80) --piece;
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.timestamp = SDL_GetTicks();
        std::memcpy(event.text.text, utf8, piece);
        SDL_PushEvent(&event);
        utf8 += piece;
        length -= piece;
    }
}

// A key pressed and released on the phone's keyboard that types no text (Backspace, Enter).
EMSCRIPTEN_KEEPALIVE void er_key_tapped(int sdlKeycode) {
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.sym = sdlKeycode;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
    SDL_PushEvent(&event);
    event.key.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}
}
