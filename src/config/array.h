#pragma once
// An indexed sequence of object slots from a lower to an upper bound that
// grows by whole growth steps. An empty slot holds NoObject.

#include <cstddef>
#include <cstdint>

#include "config/object.h"
#include "config/ownership.h"

namespace config {

class Array : public Object {
public:
    // upper - lower + 1 slots, all NoObject.
    Array(int upper, int lower, std::uint16_t growth_step, Ownership owns);
    ~Array() override;

    ClassId class_id() const override { return ARRAY_CLASS; }
    std::uint16_t hash() const override { return static_cast<std::uint16_t>(count_); }
    // Arrays are equal only to themselves.
    bool is_equal(const Object& other) const override { return &other == this; }
    void for_each(ObjectAction action, void* argument) override;
    Object& first_that(ObjectTest test, void* argument) override;
    Object& last_that(ObjectTest test, void* argument) override;
    void print(TextSink& out) const override;

    // Puts the object in the next slot that holds NoObject after the last
    // one filled, growing first when that lies past the upper bound.
    // Returns the index it landed at.
    int add(Object& item);
    // NoObject for an empty slot or an index out of bounds.
    Object& at(int index) const;

    std::size_t count() const { return count_; }
    int upper_bound() const { return upper_; }
    std::size_t slot_count() const { return static_cast<std::size_t>(upper_ - lower_ + 1); }
    Ownership owns() const { return owns_; }

private:
    void grow_to(std::size_t needed_slots);

    std::size_t count_ = 0;
    std::uint16_t growth_step_ = 0;
    int lower_ = 0;
    int upper_ = -1;
    int last_filled_ = -1;
    Object** slots_ = nullptr;
    Ownership owns_ = Ownership::borrows;
    // Storage may run ahead of the slots (by half again at each growth), so
    // that adding n objects one by one copies O(n) slots, not O(n * n / step).
    std::size_t capacity_ = 0;
};

}  // namespace config
