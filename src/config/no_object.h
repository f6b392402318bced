#pragma once
// The one value that stands for "nothing" wherever an object is expected.

#include "config/object.h"

namespace config {

class NoObjectClass final : public Object {
public:
    constexpr NoObjectClass() = default;
    ClassId class_id() const override { return NO_OBJECT_CLASS; }
    std::uint16_t hash() const override { return 0; }
    bool is_equal(const Object& other) const override { return &other == this; }
    void print(TextSink& out) const override { out.put("NoObject"); }
};

extern NoObjectClass NoObject;

}  // namespace config
