// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/cups_library.h"

#include <QLibrary>

#include <mutex>

namespace tolvane {

std::unique_ptr<const CupsLibrary> LoadCupsLibrary(const QString& name, int major) {
    // The QLibrary object goes at the end of this function, the library
    // itself stays loaded until the process ends (QLibrary unloads only when
    // told to), so the pointers stay valid.
    QLibrary library(name, major);
    // Every dependency resolved now, so that a broken install fails here and
    // not halfway through a job; its symbols kept to itself.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) return nullptr;
    auto cups = std::make_unique<CupsLibrary>();
    bool complete = true;
#define TOLVANE_CUPS_RESOLVE(function)                                                       \
    cups->function = reinterpret_cast<decltype(cups->function)>(library.resolve(#function)); \
    complete = complete && cups->function != nullptr;
    TOLVANE_CUPS_FUNCTIONS(TOLVANE_CUPS_RESOLVE)
#undef TOLVANE_CUPS_RESOLVE
    if (!complete) return nullptr;
    return cups;
}

const CupsLibrary* SystemCupsLibrary() {
    static std::mutex guard;
    static std::unique_ptr<const CupsLibrary> system;
    const std::lock_guard lock(guard);
    if (system == nullptr) system = LoadCupsLibrary(QStringLiteral("cups"), 2);
    return system.get();
}

}  // namespace tolvane
