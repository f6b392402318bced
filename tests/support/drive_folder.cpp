/*
 * Fills and reads a temporary folder that stands for a drive, leaving the file work to the host
 * file helpers.
 */
#include "support/drive_folder.h"

#include "support/host_files.h"

namespace test_support {

DriveFolder::DriveFolder(std::string_view stem) : folder_(stem) {}

DriveFolder DriveFolder::demo_copy(std::string_view stem) {
    DriveFolder drive(stem);
    // As built: with the DOS program assembled into it.
    std::filesystem::copy(std::filesystem::path(QUOLEX_BUILT_DEMO), drive.path(),
                          std::filesystem::copy_options::recursive);
    return drive;
}

// Throws on failure, whereas read gives an empty string for a missing file; exists tells that from
// an empty one.
void DriveFolder::write(const std::string& name, std::string_view bytes) const { write_file(folder_ / name, bytes); }

std::string DriveFolder::read(const std::string& name) const { return read_file(folder_ / name); }

bool DriveFolder::exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

}  // namespace test_support
