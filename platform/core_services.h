// SPDX-License-Identifier: GPL-3.0-or-later
// The outside services that the Qt-free code needs. They point at the real
// implementations unless a test has put fakes in their place.
#pragma once

namespace tolvane {

class Clock;
class RandomSource;
class TextFiles;

struct CoreServices {
    Clock* clock;
    RandomSource* random;
    TextFiles* files;
};

CoreServices& Core();

}  // namespace tolvane
