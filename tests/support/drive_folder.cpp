#include "support/drive_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

DriveFolder::DriveFolder(std::string_view stem) : folder_(stem) {}

DriveFolder DriveFolder::demo_copy(std::string_view stem) {
    DriveFolder drive(stem);
    // As built: with the DOS program assembled into it.
    std::filesystem::copy(std::filesystem::path(QUOLEX_BUILT_DEMO), drive.path(),
                          std::filesystem::copy_options::recursive);
    return drive;
}

void DriveFolder::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = folder_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string DriveFolder::read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool DriveFolder::exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

}  // namespace test_support
