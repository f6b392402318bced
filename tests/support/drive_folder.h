#pragma once
// A drive's host folder for one test: empty, or a copy of the demo drive;
// files written and read by their names on it; removed when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace test_support {

class DriveFolder {
public:
    explicit DriveFolder(std::string_view stem = "quolex-drive");
    // A copy of the bundled demo drive, as the build tree's data folder holds it.
    static DriveFolder demo_copy(std::string_view stem = "quolex-demo");

    const std::filesystem::path& path() const { return folder_.path(); }
    operator const std::filesystem::path&() const { return folder_.path(); }  // NOLINT: as TempFolder
    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }
    std::string string() const { return folder_.string(); }
    // "--drive" values: "C=" + the folder.
    std::string mapping(char letter) const { return std::string(1, letter) + "=" + folder_.string(); }

    // Names relative to the folder, '/' separated; folders on the way are made.
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    TempFolder folder_;
};

}  // namespace test_support
