/*
 * Runs the checks over one configuration and turns what they find into text. The bytes are scanned
 * once, each check appends to the same list of findings, and the list is sorted by place at the
 * end. It then becomes the lines, the summary and the error flag of the outcome. A file that could
 * not be read takes the same last step, with a single error as its list.
 */
#include "launcher/check/config_check.h"

#include "config/check/file_diagnostics.h"
#include "config/check/finding_groups.h"
#include "config/check/ini_scan.h"
#include "launcher/check/command_text_check.h"
#include "launcher/check/findings.h"
#include "launcher/check/menu_check.h"
#include "launcher/check/reach_check.h"

namespace launcher {
namespace {

CheckOutcome written(const std::string& file_name, const config::Diagnostics& diagnostics) {
    CheckOutcome outcome;
    outcome.findings = config::format_diagnostics(file_name, diagnostics);
    outcome.summary = config::format_summary(file_name, diagnostics);
    outcome.errors = config::has_errors(diagnostics);
    return outcome;
}

}  // namespace

config::Diagnostics collect_findings(const std::string& bytes, const CheckSettings& settings) {
    const config::IniScan scan = config::scan_ini(bytes);
    config::Diagnostics diagnostics;
    if (settings.memory_short_kb) {
        const std::string kb = std::to_string(*settings.memory_short_kb);
        diagnostics.push_back(
            {config::Severity::warning,
             {1, 1},
             "the menus do not fit in the " + kb + " KB the program may use (--memory " + kb + "): it stops at start",
             "give it more with --memory, or make the menus smaller",
             {1, 1}});
    }
    config::check_file(scan, diagnostics);
    check_options(scan, settings, diagnostics);
    check_menus(scan, settings, diagnostics);
    check_unreached_sections(scan, settings, diagnostics);
    check_command_texts(scan, settings, diagnostics);
    // The checks append in their own order, so the sort has to come after the last of them.
    config::sort_by_place(diagnostics);
    return diagnostics;
}

CheckOutcome check_configuration(const std::string& file_name, const std::string& bytes,
                                 const CheckSettings& settings) {
    return written(file_name, collect_findings(bytes, settings));
}

CheckOutcome unreadable_configuration(const std::string& file_name, const std::string& reason) {
    return written(file_name, {{config::Severity::error, {1, 1}, "cannot read the file: " + reason, "", {1, 1}}});
}

}  // namespace launcher
