/*
 * Pairs compare by key alone and print as key=value.
 */
#include "config/pair.h"

namespace config {

Pair::Pair(Object& key, Object& value, Ownership owns) : key_(&key), value_(&value), owns_(owns) {}

Pair::~Pair() {
    if (owns_ == Ownership::owns_elements) {
        // An owning pair needs two distinct objects here, since one serving as both would be
        // deleted twice.
        destroy_object(*key_);
        destroy_object(*value_);
    }
}

bool Pair::is_equal(const Object& other) const {
    if (!other.is_pair()) return false;
    const auto& that = static_cast<const Pair&>(other);
    return same_object(*key_, *that.key_);
}

void Pair::print(TextSink& out) const {
    key_->print(out);
    out.put("=");
    value_->print(out);
}

}  // namespace config
