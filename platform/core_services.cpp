// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core_services.h"

#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/text_files.h"

namespace tolvane {

CoreServices& Core() {
    static SystemClock clock;
    static MixingRandomSource random;
    static StdioTextFiles files;
    static CoreServices services{&clock, &random, &files};
    return services;
}

}  // namespace tolvane
