// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/state_news.h"

namespace tolvane {

StateNews& News() {
    // Lives for the whole run, also after the application object is gone.
    static auto* news = new StateNews;
    return *news;
}

}  // namespace tolvane
