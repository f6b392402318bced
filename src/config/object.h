#pragma once
// Base of every library object: a class number, equality, and a few
// operations that containers forward to their elements.

#include <cstddef>
#include <cstdint>

namespace config {

using ClassId = std::uint16_t;

inline constexpr ClassId NO_OBJECT_CLASS = 1;
inline constexpr ClassId ARRAY_CLASS = 2;
inline constexpr ClassId STRING_CLASS = 4;
inline constexpr ClassId PAIR_CLASS = 24;
inline constexpr ClassId COMMAND_TABLE_CLASS = 25;
inline constexpr ClassId LIST_CLASS = 29;

class Object;
using ObjectAction = void (*)(Object& item, void* argument);
using ObjectTest = bool (*)(const Object& item, void* argument);

// Text printed by objects, cut to the caller's buffer and always terminated.
class TextSink {
public:
    TextSink(char* buffer, std::size_t size);
    void put(const char* text);
    void put(const char* text, std::size_t length);
    std::size_t used() const { return used_; }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
};

class Object {
public:
    constexpr Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual ClassId class_id() const = 0;
    virtual std::uint16_t hash() const = 0;
    // Called only once the class numbers were found equal.
    virtual bool is_equal(const Object& other) const = 0;
    virtual bool is_sortable() const { return false; }
    virtual bool is_pair() const { return false; }
    // A single object applies these to itself; containers to their elements.
    virtual void for_each(ObjectAction action, void* argument);
    virtual Object& first_that(ObjectTest test, void* argument);
    virtual Object& last_that(ObjectTest test, void* argument);
    virtual void print(TextSink& out) const = 0;

    // Library objects live in the program's memory; running out ends the program.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
};

// Two references denote the same thing: same class number and is_equal.
bool same_object(const Object& a, const Object& b);
// True for NoObject, the result of every lookup that found nothing.
bool is_nothing(const Object& object);
// Destroys an object unless it is NoObject.
void destroy_object(Object& object);
// Prints into a caller's buffer; returns the characters written.
std::size_t print_object(const Object& object, char* buffer, std::size_t size);

}  // namespace config
