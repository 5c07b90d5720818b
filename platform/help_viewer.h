// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer. The help file is named without a directory; where the
// viewer finds it is the viewer's rule.
#pragma once

#include <string>

class QWidget;

namespace tolvane {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(QWidget* owner, const std::string& helpFile) = 0;
    virtual void ShowTopic(QWidget* owner, const std::string& helpFile, int topic) = 0;
};

}  // namespace tolvane
