/*
 * Keeps references to objects in a doubly linked chain, in the order they were appended. The links
 * come from the library's storage and always belong to the List; the objects do only under
 * `owns_elements`. Searches and iterators give NoObject when there is nothing to return, so
 * callers need no null check.
 */
#include "config/list.h"

#include "config/library.h"
#include "config/no_object.h"

namespace config {

List::List(Ownership owns) : owns_(owns) {}

List::~List() {
    Link* link = head_;
    while (link != nullptr) {
        // Read before the link is freed, as the link cannot be used afterwards.
        Link* next = link->next;
        if (owns_ == Ownership::owns_elements) destroy_object(*link->item);
        free_storage(link);
        link = next;
    }
}

void List::append(Object& item) {
    // No null check is needed: `new_storage` ends the program rather than return nullptr.
    auto* link = static_cast<Link*>(new_storage(sizeof(Link)));
    *link = Link{&item, tail_, nullptr};
    if (tail_ != nullptr) {
        tail_->next = link;
    } else {
        // In an empty List the new link becomes both head and tail.
        head_ = link;
    }
    tail_ = link;
    ++count_;
}

Object& List::first() const { return head_ != nullptr ? *head_->item : NoObject; }

Object& List::last() const { return tail_ != nullptr ? *tail_->item : NoObject; }

ListIterator List::iterator() const { return ListIterator(*this); }

void List::for_each(ObjectAction action, void* argument) {
    for (Link* link = head_; link != nullptr; link = link->next) action(*link->item, argument);
}

Object& List::first_that(ObjectTest test, void* argument) {
    for (Link* link = head_; link != nullptr; link = link->next) {
        if (test(*link->item, argument)) return *link->item;
    }
    return NoObject;
}

// Walks back from the tail, so of several matches the latest appended wins.
Object& List::last_that(ObjectTest test, void* argument) {
    for (Link* link = tail_; link != nullptr; link = link->previous) {
        if (test(*link->item, argument)) return *link->item;
    }
    return NoObject;
}

// Two items print as "( a b )", an empty List as "( )".
void List::print(TextSink& out) const {
    out.put("(");
    for (Link* link = head_; link != nullptr; link = link->next) {
        out.put(" ");
        link->item->print(out);
    }
    out.put(" )");
}

Object& ListIterator::current() const { return link_ != nullptr ? *link_->item : NoObject; }

Object& ListIterator::advance() {
    if (link_ == nullptr) return NoObject;
    Object& item = *link_->item;
    // Steps on before returning, so the iterator no longer depends on the link of the item it
    // hands out.
    link_ = link_->next;
    return item;
}

}  // namespace config
