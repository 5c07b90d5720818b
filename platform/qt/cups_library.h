// SPDX-License-Identifier: GPL-3.0-or-later
// libcups, loaded when the first report is printed rather than linked: the
// library brings a score of others (TLS, Kerberos, service discovery) that
// every start would map and that most sessions never use. The headers give
// the types and constants; the functions are looked up by name.
#pragma once

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QString>

#include <memory>

namespace tolvane {

// Every libcups function the print job calls.
#define TOLVANE_CUPS_FUNCTIONS(X) \
    X(cupsCancelDestJob)          \
    X(cupsCopyDestInfo)           \
    X(cupsCreateDestJob)          \
    X(cupsDoRequest)              \
    X(cupsEncryption)             \
    X(cupsFinishDestDocument)     \
    X(cupsFreeDestInfo)           \
    X(cupsFreeDests)              \
    X(cupsGetDestMediaDefault)    \
    X(cupsGetDests2)              \
    X(cupsGetNamedDest)           \
    X(cupsGetOption)              \
    X(cupsLastError)              \
    X(cupsLastErrorString)        \
    X(cupsServer)                 \
    X(cupsStartDestDocument)      \
    X(cupsWriteRequestData)       \
    X(httpClose)                  \
    X(httpConnect2)               \
    X(httpError)                  \
    X(httpSetTimeout)             \
    X(ippAddString)               \
    X(ippAddStrings)              \
    X(ippDelete)                  \
    X(ippErrorString)             \
    X(ippFindAttribute)           \
    X(ippGetInteger)              \
    X(ippGetString)               \
    X(ippNewRequest)              \
    X(ippPort)                    \
    X(pwgMediaForLegacy)          \
    X(pwgMediaForPPD)             \
    X(pwgMediaForPWG)

// The functions of one loaded libcups, under their own names.
struct CupsLibrary {
#define TOLVANE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    TOLVANE_CUPS_FUNCTIONS(TOLVANE_CUPS_POINTER)
#undef TOLVANE_CUPS_POINTER
};

// Loads lib<name>.so.<major> (or the platform's equivalent) and looks up
// every function; nullptr when the library is missing or lacks one of them.
// The library stays loaded for the rest of the run.
std::unique_ptr<const CupsLibrary> LoadCupsLibrary(const QString& name, int major);

// The system's libcups 2, loaded on the first call; nullptr while it cannot
// be loaded (a later call tries again).
const CupsLibrary* SystemCupsLibrary();

}  // namespace tolvane
