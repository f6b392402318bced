/*
 * Turns a sectioned text file into a List of sections and answers lookups by section and key. load
 * calls read_item in a loop; each call leaves one new object in contents_, which load takes out
 * and adds to the section being gathered, and at the end contents_ holds the finished List. A
 * lookup with nothing loaded runs a load narrowed to what it seeks, while later lookups search the
 * contents in memory. With many sections, they go through a hash index that points into those
 * contents and is dropped with them.
 */
#include "config/ini_file.h"

#include <cstring>

#include "config/char_class.h"
#include "config/ini_line.h"
#include "config/library.h"
#include "config/list.h"
#include "config/no_object.h"
#include "config/pair.h"
#include "platform/dos_memory.h"

namespace config {
namespace {

char* skip_space(char* p) {
    while (is_space(*p)) ++p;
    return p;
}

// The loop stops at the end of `a` or at the first difference, so the last comparison is true only
// when both texts end together: "ab" against "abc" compares NUL with C and fails.
bool equal_ignoring_case(const char* a, const char* b) {
    while (*a != '\0' && upper_char(*a) == upper_char(*b)) {
        ++a;
        ++b;
    }
    return upper_char(*a) == upper_char(*b);
}

List* as_list(Object& object) { return object.class_id() == LIST_CLASS ? static_cast<List*>(&object) : nullptr; }

// The entry List of a section Pair, or nullptr for a bare name or anything else.
List* section_entries(Object& element) {
    if (!element.is_pair()) return nullptr;
    return as_list(static_cast<Pair&>(element).value());
}

// Fewer sections than this are searched one by one, with no index.
constexpr std::size_t INDEX_MIN_SECTIONS = 64;

// One FNV-1a step, wrapping on overflow. The cast keeps characters above 127 from being
// sign-extended where char is signed.
std::size_t name_hash(std::size_t hash, char c) { return (hash ^ static_cast<unsigned char>(c)) * 16777619u; }

constexpr std::size_t HASH_START = 2166136261u;

}  // namespace

IniFile::IniFile(const char* file_name, std::int16_t case_mode)
    : file_name_(file_name), case_mode_(case_mode), contents_(&NoObject) {}

IniFile::~IniFile() {
    drop_contents();
    // The stream itself is asked, not state_: after a read to the end the state is INI_AT_END, and
    // close_file acts only on INI_OPEN.
    if (input_.is_open()) input_.close();
}

void* IniFile::operator new(std::size_t size) { return new_object(size); }

void IniFile::operator delete(void* block) { free_storage(block); }

Object& IniFile::contents() const { return contents_ != nullptr ? *contents_ : NoObject; }

bool IniFile::nothing_loaded() const { return contents_ == nullptr || is_nothing(*contents_); }

void IniFile::drop_contents() {
    // The index goes first because its slots point at elements that are about to be destroyed.
    // References handed out by earlier lookups end here too.
    drop_section_index();
    if (contents_ != nullptr) destroy_object(*contents_);
    contents_ = &NoObject;
}

void IniFile::drop_section_index() {
    platform::program_free(section_index_);
    section_index_ = nullptr;
    index_slots_ = 0;
    index_tried_ = false;
}

// Open addressing with linear probing, filled in file order: of several
// sections with one name, the first is met first.
void IniFile::build_section_index() {
    // Set before any early return, so that too few sections or too little memory is not tried
    // again at each lookup; find_section then walks the List.
    index_tried_ = true;
    List* sections = as_list(*contents_);
    if (sections == nullptr || sections->count() < INDEX_MIN_SECTIONS) return;
    // A power of two lets a mask replace the division, and at least twice the count keeps half the
    // slots empty, so that a probe always reaches a nullptr and ends. For 100 sections this gives
    // 256 slots.
    std::size_t slots = 1;
    while (slots < 2 * sections->count()) slots *= 2;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers to objects, sized as such.
    auto* index = static_cast<Object**>(platform::program_alloc(slots * sizeof(Object*)));
    if (index == nullptr) return;
    for (std::size_t i = 0; i < slots; ++i) index[i] = nullptr;
    for (ListIterator it = sections->iterator(); it.has_current();) {
        Object& element = it.advance();
        // Bare names stay out, so an empty section cannot hide a later one of the same name that
        // has entries.
        if (section_entries(element) == nullptr) continue;
        Object& key = static_cast<Pair&>(element).key();
        if (key.class_id() != STRING_CLASS) continue;
        const auto& text = static_cast<String&>(key);
        std::size_t hash = HASH_START;
        for (std::size_t i = 0; i < text.length(); ++i) hash = name_hash(hash, text.text()[i]);
        std::size_t slot = hash & (slots - 1);
        while (index[slot] != nullptr) slot = (slot + 1) & (slots - 1);
        index[slot] = &element;
    }
    section_index_ = index;
    index_slots_ = slots;
}

Object& IniFile::indexed_section(const char* name) const {
    std::size_t hash = HASH_START;
    // Stored names were folded as they were read, so the sought name must be folded here to reach
    // the same slot.
    for (const char* p = name; *p != '\0'; ++p) hash = name_hash(hash, fold(*p));
    for (std::size_t slot = hash & (index_slots_ - 1); section_index_[slot] != nullptr;
         slot = (slot + 1) & (index_slots_ - 1)) {
        // The casts rely on build_section_index, which stores only Pairs with a String key and a
        // List value.
        auto& element = static_cast<Pair&>(*section_index_[slot]);
        if (equals_folded(static_cast<String&>(element.key()), name)) return *section_entries(element);
    }
    return NoObject;
}

char IniFile::fold(char c) const {
    if (case_mode_ == CASE_UPPER) return upper_char(c);
    if (case_mode_ == CASE_LOWER) return lower_char(c);
    return c;
}

bool IniFile::matches_section_filter(const char* name, const char* filter) const {
    if (case_mode_ == CASE_EXACT) return std::strcmp(name, filter) == 0;
    // Every mode but CASE_EXACT ignores case here, CASE_KEEP included: the filter "main" then
    // takes "[Main]".
    return equal_ignoring_case(name, filter);
}

// Only `name` is folded; `text` must already be in the stored, folded form.
bool IniFile::equals_folded(const String& text, const char* name) const {
    if (std::strlen(name) != text.length()) return false;
    const char* own = text.text();
    for (std::size_t i = 0; i < text.length(); ++i) {
        if (own[i] != fold(name[i])) return false;
    }
    return true;
}

bool IniFile::open_file() {
    if (state_ != INI_CLOSED) return true;
    if (!input_.open(file_name_.text())) {
        state_ = INI_OPEN_FAILED;
        return false;
    }
    state_ = INI_OPEN;
    return true;
}

bool IniFile::close_file() {
    if (state_ != INI_OPEN) return true;
    if (!input_.close()) {
        state_ = INI_FAILED;
        return false;
    }
    state_ = INI_CLOSED;
    return true;
}

IniItem IniFile::read_item(const char* section_filter, const char* key_filter, bool& in_section) {
    // Whatever contents_ still holds is destroyed, so a caller that wants to keep an item must
    // take it out before the next call, as load does.
    drop_contents();
    contents_ = nullptr;
    if (state_ == INI_CLOSED || state_ == INI_FAILED || state_ == INI_OPEN_FAILED) return ITEM_ERROR;
    char line[INI_LINE_SIZE] = {};
    for (;;) {
        platform::LineRead read = input_.read_line(line, sizeof line);
        if (read.failed) {
            state_ = INI_FAILED;
            return ITEM_ERROR;
        }
        // A read that takes nothing can only be the end; stopping here also
        // keeps a misbehaving stream from looping forever.
        if (read.at_end || read.length == 0) {
            state_ = INI_AT_END;
            return ITEM_END;
        }
        line[INI_LINE_SIZE - 1] = '\0';

        char* p = skip_space(line);
        // The whole line is folded before parsing, values as well as names: under CASE_UPPER
        // "key=abc" is stored as KEY and ABC.
        if (folds()) {
            for (char* q = p; *q != '\0'; ++q) *q = fold(*q);
        }
        const IniLine parsed = parse_ini_line(line);
        if (parsed.kind == IniLineKind::ignored) continue;
        // The state stays INI_OPEN, so that close_file in load still closes the stream.
        if (parsed.kind == IniLineKind::bad_header) return ITEM_BAD_HEADER;

        char* name = line + parsed.name_begin;
        if (parsed.kind == IniLineKind::section) {
            // The name is ended inside the line buffer, because the filter comparison needs a
            // NUL-terminated text.
            name[parsed.name_length] = '\0';
            if (section_filter != nullptr && !matches_section_filter(name, section_filter)) {
                // The flag belongs to the caller and lasts between calls, so entries are skipped
                // until a matching header turns up.
                in_section = false;
                continue;
            }
            in_section = true;
            contents_ = new String(name, parsed.name_length);
            return ITEM_SECTION;
        }
        if (!in_section) continue;

        if (section_filter != nullptr && key_filter != nullptr) {
            bool same = std::strlen(key_filter) == parsed.name_length;
            // The length is compared first, which keeps the index within key_filter. The line is
            // already folded, so only the filter needs it.
            for (std::size_t i = 0; same && i < parsed.name_length; ++i) same = name[i] == fold(key_filter[i]);
            if (!same) continue;
        }
        auto* key = new String(name, parsed.name_length);
        contents_ = key;
        if (parsed.kind == IniLineKind::key) return ITEM_KEY;

        auto* value_text = parsed.value_length > 0 ? new String(line + parsed.value_begin, parsed.value_length)
                                                   : new String(EMPTY_VALUE);
        // The Pair takes over the key, so replacing the pointer in contents_ does not lose it.
        contents_ = new Pair(*key, *value_text, Ownership::owns_elements);
        return ITEM_KEY_VALUE;
    }
}

Object& IniFile::load(const char* section_filter, const char* key_filter) {
    auto* result = new List(Ownership::owns_elements);
    String* pending_name = nullptr;
    List* pending_entries = nullptr;
    // Starting as true lets entries above the first header through, even when a section filter is
    // given.
    bool in_section = true;

    drop_contents();
    if (!open_file()) {
        contents_ = &NoObject;
        delete result;
        return NoObject;
    }

    auto finish_pending = [&]() {
        // Without a name the gathered entries are kept, not dropped. For "x=1", "[a]", "y=2" the
        // header finds no pending name, so x and y both end up in section a.
        if (pending_name == nullptr) return;
        if (pending_entries != nullptr) {
            result->append(*new Pair(*pending_name, *pending_entries, Ownership::owns_elements));
            pending_entries = nullptr;
        } else {
            result->append(*pending_name);
        }
        pending_name = nullptr;
    };

    for (;;) {
        IniItem item = read_item(section_filter, key_filter, in_section);
        Object* taken = contents_;
        // Clearing the pointer passes ownership to load; otherwise the next read_item would
        // destroy the object.
        contents_ = nullptr;
        if (item == ITEM_SECTION) {
            finish_pending();
            pending_name = static_cast<String*>(taken);
        } else if (item == ITEM_KEY || item == ITEM_KEY_VALUE) {
            if (pending_entries == nullptr) pending_entries = new List(Ownership::owns_elements);
            pending_entries->append(*taken);
        } else {
            // The end of the file, a read error and a bad header all arrive here, and the sections
            // read so far are kept.
            close_file();
            finish_pending();
            // Entries are left over only when no section was taken; otherwise finish_pending has
            // already moved them and the pointer is nullptr.
            delete pending_entries;
            contents_ = result;
            return *result;
        }
    }
}

Object& IniFile::find_section(const char* name) {
    if (name == nullptr) name = "";
    if (nothing_loaded()) {
        List* loaded = as_list(load(name, nullptr));
        if (loaded == nullptr) return NoObject;
        List* entries = section_entries(loaded->first());
        return entries != nullptr ? static_cast<Object&>(*entries) : NoObject;
    }
    if (!index_tried_) build_section_index();
    // There is no index for few sections or too little memory; the walk below gives the same
    // answer, the first section of that name with entries.
    if (section_index_ != nullptr) return indexed_section(name);
    List* sections = as_list(*contents_);
    if (sections == nullptr) return NoObject;
    for (ListIterator it = sections->iterator(); it.has_current();) {
        Object& element = it.advance();
        List* entries = section_entries(element);
        if (entries == nullptr) continue;
        Object& section_name = static_cast<Pair&>(element).key();
        if (section_name.class_id() == STRING_CLASS && equals_folded(static_cast<String&>(section_name), name)) {
            return *entries;
        }
    }
    return NoObject;
}

Object& IniFile::find_value(const char* section, const char* key) {
    if (section == nullptr) section = "";
    if (key == nullptr) key = "";
    List* entries = nullptr;
    if (nothing_loaded()) {
        // The key filter leaves only matching entries, so the first one is the answer. These
        // narrowed contents stay loaded for later lookups.
        List* loaded = as_list(load(section, key));
        if (loaded == nullptr) return NoObject;
        entries = section_entries(loaded->first());
        // A section that was found but lacks the key was stored as a bare name, and so has no
        // entry List.
        if (entries == nullptr) return NoObject;
        Object& entry = entries->first();
        return entry.is_pair() ? static_cast<Pair&>(entry).value() : entry;
    }
    // Contents are present at this point, so this call searches them and does not load again.
    entries = as_list(find_section(section));
    if (entries == nullptr) return NoObject;
    for (ListIterator it = entries->iterator(); it.has_current();) {
        Object& entry = it.advance();
        Object& entry_key = entry.is_pair() ? static_cast<Pair&>(entry).key() : entry;
        if (entry_key.class_id() != STRING_CLASS) continue;
        if (equals_folded(static_cast<String&>(entry_key), key)) {
            return entry.is_pair() ? static_cast<Pair&>(entry).value() : entry;
        }
    }
    return NoObject;
}

}  // namespace config
