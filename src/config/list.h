#pragma once
// An ordered, doubly linked list; elements stay in the order of appending.

#include <cstddef>

#include "config/object.h"
#include "config/ownership.h"

namespace config {

class ListIterator;

class List : public Object {
public:
    explicit List(Ownership owns);
    ~List() override;

    ClassId class_id() const override { return LIST_CLASS; }
    std::uint16_t hash() const override { return static_cast<std::uint16_t>(count_); }
    // Lists are equal only to themselves.
    bool is_equal(const Object& other) const override { return &other == this; }
    void for_each(ObjectAction action, void* argument) override;
    Object& first_that(ObjectTest test, void* argument) override;
    Object& last_that(ObjectTest test, void* argument) override;
    void print(TextSink& out) const override;

    void append(Object& item);
    std::size_t count() const { return count_; }
    // NoObject when the list is empty.
    Object& first() const;
    Object& last() const;
    ListIterator iterator() const;
    Ownership owns() const { return owns_; }

private:
    friend class ListIterator;
    struct Link {
        Object* item;
        Link* previous;
        Link* next;
    };

    std::size_t count_ = 0;
    Link* head_ = nullptr;
    Link* tail_ = nullptr;
    Ownership owns_ = Ownership::borrows;
};

// Walks a list from its first element. The list must not change meanwhile.
class ListIterator {
public:
    explicit ListIterator(const List& list) : link_(list.head_) {}
    bool has_current() const { return link_ != nullptr; }
    // NoObject past the end.
    Object& current() const;
    // Returns the current element and moves on; NoObject at the end.
    Object& advance();

private:
    const List::Link* link_ = nullptr;
};

}  // namespace config
