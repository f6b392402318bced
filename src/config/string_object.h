#pragma once
// A counted, owned text. An empty String holds no storage at all.

#include <cstdint>

#include "config/object.h"

namespace config {

class String : public Object {
public:
    String() = default;
    // nullptr or "" give the empty String. Texts are cut at 65535 characters.
    explicit String(const char* text);
    String(const char* text, std::size_t length);
    String(const String& other);
    String& operator=(const String&) = delete;
    ~String() override;

    ClassId class_id() const override { return STRING_CLASS; }
    std::uint16_t hash() const override;
    bool is_equal(const Object& other) const override;
    bool is_sortable() const override { return true; }
    void print(TextSink& out) const override;
    // Character by character, as unsigned bytes; a prefix is less.
    virtual bool is_less(const Object& other) const;

    std::uint16_t length() const { return length_; }
    // Never nullptr: "" when empty.
    const char* text() const { return text_ != nullptr ? text_ : ""; }
    bool equals(const char* other) const;

    void to_upper();
    void to_lower();
    void trim_left();
    void trim_right();

private:
    void take(const char* text, std::size_t length);
    void release();

    std::uint16_t length_ = 0;
    char* text_ = nullptr;
};

// The value stored for an entry whose value is empty.
inline constexpr const char* EMPTY_VALUE = " ";

}  // namespace config
