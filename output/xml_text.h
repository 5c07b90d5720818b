// SPDX-License-Identifier: GPL-3.0-or-later
// Text as XML character data or an attribute value.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// &, <, > and both quotes as entities; everything else as it is.
std::string XmlEscape(std::string_view text);

}  // namespace tolvane
