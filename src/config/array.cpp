/*
 * Keeps pointers to objects in one block of storage, where each slot below slot_count() points at
 * an added object or at NoObject, so the walks need no null test. add moves last_filled_ forward
 * to a free slot and calls grow_to when it runs past upper_. slot_count() follows from the bounds,
 * while capacity_ may be larger.
 */
#include "config/array.h"

#include "config/library.h"
#include "config/no_object.h"

namespace config {

namespace {

// Up to this many slots an array grows by its own step only.
constexpr std::size_t SMALL_ARRAY_SLOTS = 256;

}  // namespace

// An upper bound below the lower one is pulled to lower - 1, which makes slot_count() 0 instead of
// wrapping round as an unsigned number.
Array::Array(int upper, int lower, std::uint16_t growth_step, Ownership owns)
    : growth_step_(growth_step),
      lower_(lower),
      upper_(upper >= lower ? upper : lower - 1),
      last_filled_(lower - 1),
      owns_(owns) {
    if (slot_count() == 0) return;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers to objects, sized as such.
    slots_ = static_cast<Object**>(new_storage(slot_count() * sizeof(Object*)));
    capacity_ = slot_count();
    for (std::size_t i = 0; i < slot_count(); ++i) slots_[i] = &NoObject;
}

Array::~Array() {
    if (owns_ == Ownership::owns_elements) {
        // destroy_object runs once for each slot, empty ones included, so an owning array must not
        // hold one object twice.
        for (std::size_t i = 0; i < slot_count(); ++i) destroy_object(*slots_[i]);
    }
    free_storage(slots_);
}

void Array::grow_to(std::size_t needed_slots) {
    std::size_t current = slot_count();
    if (needed_slots <= current) return;
    if (growth_step_ == 0) {
        library_error(ERR_ARRAY_GROWTH);
        return;
    }
    // Rounds the shortfall up to whole steps: with 10 slots and a step of 5, needing 11 gives (1 +
    // 4) / 5 * 5 = 5 more, and needing 16 gives 10 more.
    std::size_t extra = (needed_slots - current + growth_step_ - 1) / growth_step_ * growth_step_;
    std::size_t total = current + extra;
    if (total > capacity_) {
        // Small arrays take exactly what they need; larger ones reserve ahead.
        std::size_t reserve = capacity_ >= SMALL_ARRAY_SLOTS ? capacity_ + capacity_ / 2 : total;
        // A wide step can pass the reserve: a capacity of 256 gives 384, but 256 slots and a step
        // of 300 need 556.
        if (reserve < total) reserve = total;
        // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers to objects, sized as such.
        auto** fresh = static_cast<Object**>(new_storage(reserve * sizeof(Object*)));
        for (std::size_t i = 0; i < current; ++i) fresh[i] = slots_[i];
        free_storage(slots_);
        slots_ = fresh;
        capacity_ = reserve;
    }
    // Reserved slots have not been set until now; they need NoObject before upper_ brings them
    // into the range that the walks dereference.
    for (std::size_t i = current; i < total; ++i) slots_[i] = &NoObject;
    upper_ = lower_ + static_cast<int>(total) - 1;
}

int Array::add(Object& item) {
    do {
        ++last_filled_;
    } while (last_filled_ <= upper_ && !is_nothing(at(last_filled_)));
    if (last_filled_ > upper_) {
        grow_to(static_cast<std::size_t>(last_filled_ - lower_ + 1));
        if (last_filled_ > upper_) {  // the growth was refused
            // Steps back to the index held before this call; the item is not stored and count_
            // stays as it was.
            --last_filled_;
            return last_filled_;
        }
    }
    slots_[last_filled_ - lower_] = &item;
    ++count_;
    return last_filled_;
}

Object& Array::at(int index) const {
    if (index < lower_ || index > upper_) return NoObject;
    return *slots_[index - lower_];
}

void Array::for_each(ObjectAction action, void* argument) {
    for (std::size_t i = 0; i < slot_count(); ++i) {
        if (!is_nothing(*slots_[i])) action(*slots_[i], argument);
    }
}

Object& Array::first_that(ObjectTest test, void* argument) {
    for (std::size_t i = 0; i < slot_count(); ++i) {
        if (!is_nothing(*slots_[i]) && test(*slots_[i], argument)) return *slots_[i];
    }
    return NoObject;
}

Object& Array::last_that(ObjectTest test, void* argument) {
    // i runs one above the slot it reads, since an unsigned index could not drop below 0 to end
    // the loop.
    for (std::size_t i = slot_count(); i > 0; --i) {
        if (!is_nothing(*slots_[i - 1]) && test(*slots_[i - 1], argument)) return *slots_[i - 1];
    }
    return NoObject;
}

void Array::print(TextSink& out) const {
    out.put("(");
    for (std::size_t i = 0; i < slot_count(); ++i) {
        if (is_nothing(*slots_[i])) continue;
        out.put(" ");
        slots_[i]->print(out);
    }
    out.put(" )");
}

}  // namespace config
