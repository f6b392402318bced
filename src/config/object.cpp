/*
 * Gives every object its default behaviour as a collection of one element, its storage, and
 * helpers to compare, destroy and print it. Absence is the object NoObject, not nullptr.
 */
#include "config/object.h"

#include <cstring>

#include "config/library.h"
#include "config/no_object.h"

namespace config {

TextSink::TextSink(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {
    if (buffer_ != nullptr && size_ > 0) buffer_[0] = '\0';
}

void TextSink::put(const char* text) {
    if (text != nullptr) put(text, std::strlen(text));
}

void TextSink::put(const char* text, std::size_t length) {
    if (buffer_ == nullptr || size_ == 0) return;
    // One byte is held back for the NUL, and longer text is cut silently: with size 8 and 5 used,
    // 2 more characters fit.
    std::size_t room = size_ - 1 - used_;
    std::size_t taken = length < room ? length : room;
    std::memcpy(buffer_ + used_, text, taken);
    used_ += taken;
    buffer_[used_] = '\0';
}

void Object::for_each(ObjectAction action, void* argument) { action(*this, argument); }

Object& Object::first_that(ObjectTest test, void* argument) {
    return test(*this, argument) ? *this : static_cast<Object&>(NoObject);
}

Object& Object::last_that(ObjectTest test, void* argument) { return first_that(test, argument); }

void* Object::operator new(std::size_t size) { return new_object(size); }

void Object::operator delete(void* block) { free_storage(block); }

// The class ids are compared first, so is_equal is only asked about an object of its own class.
bool same_object(const Object& a, const Object& b) { return a.class_id() == b.class_id() && a.is_equal(b); }

bool is_nothing(const Object& object) { return same_object(object, NoObject); }

void destroy_object(Object& object) {
    // NoObject is a static object and must never reach delete.
    if (!is_nothing(object)) delete &object;
}

std::size_t print_object(const Object& object, char* buffer, std::size_t size) {
    TextSink out(buffer, size);
    object.print(out);
    return out.used();
}

}  // namespace config
