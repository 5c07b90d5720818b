// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/save_file_as.h"

#include <filesystem>
#include <system_error>

#include "output/replacing_file.h"
#include "platform/core_services.h"
#include "platform/file_name_dialog.h"
#include "platform/message_boxes.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/dialog_owner.h"
#include "platform/text_files.h"

namespace tolvane {

std::string ReplaceQuestion(const std::string& fileName, bool writeProtected) {
    return "\"" + fileName +
           (writeProtected ? "\" already exists and is write-protected. Replace it?"
                           : "\" already exists. Replace it?");
}

std::optional<SaveTarget> AskSaveFileName(QWidget* owner, const std::string& title,
                                          const std::string& suggestedName,
                                          const std::string& filter) {
    const DialogOwnerScope scope(owner);
    const std::string chosen = Desktop().fileDialog->AskSave(title, suggestedName, filter);
    if (chosen == suggestedName) return std::nullopt;  // the dialog gives it back on Cancel
    std::error_code unreadable;
    if (!std::filesystem::is_regular_file(chosen, unreadable)) return SaveTarget{chosen};
    const bool writeProtected = IsWriteProtected(chosen);
    if (!Desktop().messages->AskYesNo(ReplaceQuestion(chosen, writeProtected), title))
        return std::nullopt;
    return SaveTarget{chosen,
                      writeProtected ? WriteProtectedFile::Replace : WriteProtectedFile::Refuse};
}

bool SaveFileAs(QWidget* owner, const std::string& title, const std::string& suggestedName,
                const std::string& filter,
                const std::function<std::string(const std::string& fileName)>& bytes) {
    const std::optional<SaveTarget> chosen = AskSaveFileName(owner, title, suggestedName, filter);
    if (!chosen) return false;
    const DialogOwnerScope scope(owner);
    try {
        WriteReplacingFile(*Core().files, chosen->name, bytes(chosen->name), chosen->protectedFile);
        return true;
    } catch (const FileError& failed) {
        Desktop().messages->Information(failed.what(), title);
        return false;
    }
}

}  // namespace tolvane
