#include "shell/command_line.h"

#include <ostream>
#include <string_view>

#include "vistrel_version.h"

namespace {

constexpr std::string_view kUsage =
    R"(Usage: lumiset [--help | --version]

Shows the notebook camera's live picture beside its settings. Without options it opens the
dialog; only one copy runs at a time.

Options:
  --help      print this text and exit
  --version   print the program's version and exit

Environment:
  VISTREL_ROOT            the platform root (default $XDG_DATA_HOME/vistrel, or
                          ~/.local/share/vistrel)
  VISTREL_DISPLAY         "headless" draws without a screen, as when DISPLAY is unset
  VISTREL_SCREENSHOT_DIR  where SIGUSR1 saves a picture of each visible window
  VISTREL_DEBUG           comma-separated subsystems whose failures are printed (or "all")
  LANG, LC_MESSAGES       a Japanese locale (ja_JP.UTF-8) shows the dialog in Japanese

Where state lives:
  the platform root       registry hives (machine.hive, users/<login>.hive), the help file
                          under drive_c/, named-object locks and the window station
  the pictures folder     still pictures in Vistrel/ ($XDG_PICTURES_DIR, else ~/Pictures)

vistrel-setup --uninstall removes what the program registered in the platform root.
)";

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    if (argc <= 1)
        return std::nullopt;
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help") {
        out << kUsage;
        return 0;
    }
    if (argc == 2 && option == "--version") {
        out << "lumiset (Vistrel) " << kVistrelVersion << '\n';
        return 0;
    }
    const bool known = option == "--help" || option == "--version";
    err << "lumiset: unknown argument \"" << (known ? argv[2] : argv[1]) << "\"\n" << kUsage;
    return 2;
}
