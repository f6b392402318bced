#pragma once
// A key and a value. Equality and hash are the key's, so a Pair of a key
// and NoObject serves as a probe for the Pair with that key.

#include "config/object.h"
#include "config/ownership.h"

namespace config {

class Pair : public Object {
public:
    Pair(Object& key, Object& value, Ownership owns);
    ~Pair() override;

    ClassId class_id() const override { return PAIR_CLASS; }
    std::uint16_t hash() const override { return key_->hash(); }
    bool is_equal(const Object& other) const override;
    bool is_pair() const override { return true; }
    void print(TextSink& out) const override;

    Object& key() const { return *key_; }
    Object& value() const { return *value_; }
    Ownership owns() const { return owns_; }

private:
    Object* key_;
    Object* value_;
    Ownership owns_ = Ownership::borrows;
};

}  // namespace config
