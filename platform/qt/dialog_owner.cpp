// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialog_owner.h"

namespace tolvane {
namespace {

QPointer<QWidget>& CurrentOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

}  // namespace

DialogOwnerScope::DialogOwnerScope(QWidget* owner) : previous_(CurrentOwner()) {
    CurrentOwner() = owner;
}

DialogOwnerScope::~DialogOwnerScope() { CurrentOwner() = previous_; }

QWidget* DialogOwner() { return CurrentOwner().data(); }

}  // namespace tolvane
