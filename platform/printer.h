// SPDX-License-Identifier: GPL-3.0-or-later
// The default printer in its default settings, fed line by line.
#pragma once

#include <stdexcept>
#include <string>

namespace tolvane {

class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Printer {
public:
    virtual ~Printer() = default;
    // Adds a piece to the current line; CR LF pairs inside start new lines.
    virtual void Print(const std::string& piece) = 0;
    // Ends the current line.
    virtual void NewLine() = 0;
    // Ends the document and releases the print job. Throws PrinterError when
    // there is no printer or the job fails; the document is dropped then.
    virtual void EndDoc() = 0;
    // Prints an SVG picture as a job of its own, on one page, as large as
    // the page takes it. Throws PrinterError as EndDoc does.
    virtual void PrintPicture(const std::string& svg) = 0;
    // What the user should know about the job the last EndDoc released,
    // such as a paused printer holding it; empty when it simply went out.
    // Reading it clears it.
    virtual std::string TakeJobNotice() { return {}; }
};

}  // namespace tolvane
