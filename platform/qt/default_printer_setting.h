// SPDX-License-Identifier: GPL-3.0-or-later
// Which default printer the user's own settings name, and where that comes
// from, read in the order CUPS reads them, so that a default naming a queue
// that is gone can be told with the place to change it.
#pragma once

#include <optional>
#include <string>

namespace tolvane {

struct DefaultPrinterSetting {
    std::string name;         // the queue, with "/instance" when one is named
    std::string variable;     // the environment variable that sets it, or empty
    std::string optionsFile;  // else the lpoptions file that sets it
};

// The variable LPDEST, then PRINTER (except the placeholder "lp"), then the
// Default line of ~/.cups/lpoptions, then that of lpoptions in the CUPS
// configuration folder (CUPS_SERVERROOT, else /etc/cups); nothing when none
// names a printer, and the scheduler's own default applies.
std::optional<DefaultPrinterSetting> UserDefaultPrinterSetting();

}  // namespace tolvane
