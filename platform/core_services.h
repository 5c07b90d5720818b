// SPDX-License-Identifier: GPL-3.0-or-later
// The outside services that the Qt-free code needs. They point at nothing
// until the program's start puts the real ones in place, or a test its
// fakes: a program or test that forgot to choose fails at the first use
// instead of reaching the real clock or files unnoticed.
#pragma once

namespace tolvane {

class Clock;
class RandomSource;
class TextFiles;

struct CoreServices {
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    TextFiles* files = nullptr;
};

CoreServices& Core();

// The real clock, random source and text files, alive for the whole run.
CoreServices SystemCoreServices();

}  // namespace tolvane
