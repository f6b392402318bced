#pragma once
// Reader of the sectioned configuration file and its loaded contents.
//
// Loaded contents: a List (owning) in file order of
//   - IniSection: a Pair (owning) of the section name String and a List
//     (owning) of its entries, or
//   - a bare String: a section that had no entries.
// An entry (IniEntry) is a Pair (owning) of key and value Strings, or a bare
// key String. Lookups return references into the contents, valid until the
// next load or the reader's destruction, or NoObject.

#include <cstddef>
#include <cstdint>

#include "config/object.h"
#include "config/string_object.h"
#include "platform/dos_text_file.h"

namespace config {

inline constexpr std::size_t INI_LINE_SIZE = 120;

// Reader states.
enum class IniState : std::int16_t {
    INI_CLOSED = 0,
    INI_OPEN = 1,
    INI_AT_END = 2,
    INI_FAILED = 3,
    INI_OPEN_FAILED = 4
};
using enum IniState;

// Case modes; any value other than 0 to 2 acts as CASE_KEEP.
inline constexpr std::int16_t CASE_EXACT = 0;
inline constexpr std::int16_t CASE_UPPER = 1;
inline constexpr std::int16_t CASE_LOWER = 2;
inline constexpr std::int16_t CASE_KEEP = 3;

// Results of read_item.
enum class IniItem : std::int16_t {
    ITEM_SECTION = 1,
    ITEM_KEY = 2,
    ITEM_KEY_VALUE = 3,
    ITEM_END = 4,
    ITEM_ERROR = 8,
    ITEM_BAD_HEADER = 12,
};
using enum IniItem;

class IniFile {
public:
    IniFile(const char* file_name, std::int16_t case_mode);
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    virtual ~IniFile();

    // nullptr filters are absent; the key filter counts only together with
    // a section filter. Returns the contents List, or NoObject when the file
    // cannot be opened.
    Object& load(const char* section_filter = nullptr, const char* key_filter = nullptr);
    // The entry List of the first section of that name, or NoObject.
    Object& find_section(const char* name);
    // The value String of the first entry with that key (a bare key gives
    // itself) in the first section of that name, or NoObject.
    Object& find_value(const char* section, const char* key);

    bool open_file();
    bool close_file();
    // Reads lines until one yields an item; the item is left in contents().
    IniItem read_item(const char* section_filter, const char* key_filter, bool& in_section);
    void drop_contents();

    IniState state() const { return state_; }
    std::int16_t case_mode() const { return case_mode_; }
    const String& file_name() const { return file_name_; }
    // NoObject when nothing is loaded (or, right after read_item, when it produced no item).
    Object& contents() const;

    // The reader lives in the program's memory like the library objects.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

private:
    bool folds() const { return case_mode_ == CASE_UPPER || case_mode_ == CASE_LOWER; }
    char fold(char c) const;
    bool matches_section_filter(const char* name, const char* filter) const;
    bool equals_folded(const String& text, const char* name) const;
    bool nothing_loaded() const;
    void build_section_index();
    Object& indexed_section(const char* name) const;
    void drop_section_index();

    IniState state_ = INI_CLOSED;
    String file_name_;
    std::int16_t case_mode_ = CASE_KEEP;
    platform::TextReader input_;
    Object* contents_ = nullptr;
    // Sections by name, for contents with many sections: built at the first
    // find_section, in program memory (none when there is too little).
    Object** section_index_ = nullptr;
    std::size_t index_slots_ = 0;
    bool index_tried_ = false;
};

}  // namespace config
