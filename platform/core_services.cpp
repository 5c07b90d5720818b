// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core_services.h"

#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/text_files.h"

namespace tolvane {

CoreServices& Core() {
    static CoreServices services;
    return services;
}

CoreServices SystemCoreServices() {
    static SystemClock clock;
    static MixingRandomSource random;
    static StdioTextFiles files;
    return CoreServices{&clock, &random, &files};
}

}  // namespace tolvane
