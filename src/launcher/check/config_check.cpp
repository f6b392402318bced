#include "launcher/check/config_check.h"

#include "config/check/file_diagnostics.h"
#include "config/check/ini_scan.h"

namespace launcher {

config::Diagnostics check_configuration(const std::string& bytes, const MenuCheckSettings& settings) {
    const config::IniScan scan = config::scan_ini(bytes);
    config::Diagnostics diagnostics;
    config::check_file(scan, diagnostics);
    check_options(scan, settings, diagnostics);
    check_menus(scan, settings, diagnostics);
    config::sort_by_place(diagnostics);
    return diagnostics;
}

}  // namespace launcher
