/*
 * Keeps a text as a length and a heap block one byte longer, or as length 0 and no block.
 * Constructors fill fresh members through take; release restores the empty state, also when
 * trimming leaves nothing. Hashing, printing and comparing objects go by the length, so embedded
 * zero bytes count as characters.
 */
#include "config/string_object.h"

#include <cstring>

#include "config/char_class.h"
#include "config/library.h"

namespace config {

String::String(const char* text) { take(text, text != nullptr ? std::strlen(text) : 0); }

String::String(const char* text, std::size_t length) { take(text, text != nullptr ? length : 0); }

String::String(const String& other) : Object() { take(other.text_, other.length_); }

String::~String() { release(); }

// Overwrites text_ without freeing it, so it may run only while the object holds no block.
void String::take(const char* text, std::size_t length) {
    if (length > UINT16_MAX) length = UINT16_MAX;
    if (length == 0) return;
    text_ = static_cast<char*>(new_storage(length + 1));
    std::memcpy(text_, text, length);
    text_[length] = '\0';
    length_ = static_cast<std::uint16_t>(length);
}

void String::release() {
    free_storage(text_);
    text_ = nullptr;
    length_ = 0;
}

std::uint16_t String::hash() const {
    std::uint16_t value = 0;
    for (std::uint16_t i = 0; i < length_; ++i) {
        // Rotating left by 3 first makes the order of characters count: "ab" gives 0x61, then
        // 0x308 ^ 0x62 = 0x36A.
        value = static_cast<std::uint16_t>((value << 3 | value >> 13) ^ static_cast<unsigned char>(text_[i]));
    }
    return value;
}

bool String::is_equal(const Object& other) const {
    if (other.class_id() != STRING_CLASS) return false;
    const auto& that = static_cast<const String&>(other);
    return length_ == that.length_ && std::memcmp(text(), that.text(), length_) == 0;
}

bool String::equals(const char* other) const {
    if (other == nullptr) other = "";
    return std::strlen(other) == length_ && std::memcmp(text(), other, length_) == 0;
}

bool String::is_less(const Object& other) const {
    if (other.class_id() != STRING_CLASS) return false;
    const auto& that = static_cast<const String&>(other);
    std::uint16_t common = length_ < that.length_ ? length_ : that.length_;
    int order = std::memcmp(text(), that.text(), common);
    // "ab" against "abc" ties over the 2 common bytes, so the shorter length decides.
    return order < 0 || (order == 0 && length_ < that.length_);
}

void String::print(TextSink& out) const { out.put(text(), length_); }

void String::to_upper() {
    for (std::uint16_t i = 0; i < length_; ++i) text_[i] = upper_char(text_[i]);
}

void String::to_lower() {
    for (std::uint16_t i = 0; i < length_; ++i) text_[i] = lower_char(text_[i]);
}

// Trimming moves the text within its own storage, so it cannot run out of memory.
void String::trim_left() {
    std::uint16_t skip = 0;
    while (skip < length_ && is_space(text_[skip])) ++skip;
    if (skip == length_) {
        release();
        return;
    }
    length_ = static_cast<std::uint16_t>(length_ - skip);
    // The ranges may overlap, hence memmove. The extra byte brings the terminator along: "  ab"
    // has skip 2 and new length 2, so 3 bytes move.
    std::memmove(text_, text_ + skip, length_ + 1u);
}

void String::trim_right() {
    std::uint16_t keep = length_;
    while (keep > 0 && is_space(text_[keep - 1])) --keep;
    if (keep == 0) {
        release();
        return;
    }
    length_ = keep;
    text_[keep] = '\0';
}

}  // namespace config
