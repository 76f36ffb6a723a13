#pragma once
#include <string_view>

// Collider tags that track objects share.
class ObjectTags {
public:
    static constexpr std::string_view Player = "Player";
};
