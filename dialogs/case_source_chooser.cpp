// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/case_source_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace tolvane {

namespace {

// Rows of the kinds list on show before it scrolls.
constexpr int kVisibleKinds = 6;

}  // namespace

CaseSourceChooser::CaseSourceChooser(QWidget* parent)
    : QWidget(parent),
      sourceCombo_(new QComboBox(this)),
      kindsList_(new QListWidget(this)),
      clinicalCheck_(new QCheckBox(QStringLiteral("Cl&inical line"), this)) {
    setObjectName(QStringLiteral("caseSourceChooser"));
    sourceCombo_->setObjectName(QStringLiteral("casesCombo"));
    sourceCombo_->addItem(QString::fromLatin1(kCaseBankChoice));
    sourceCombo_->addItem(QString::fromLatin1(kOptionsLimitsChoice));
    sourceCombo_->setAccessibleName(QStringLiteral("Cases"));
    kindsList_->setObjectName(QStringLiteral("kindsList"));
    kindsList_->verticalScrollBar()->setObjectName(QStringLiteral("kindsVerticalScrollBar"));
    kindsList_->horizontalScrollBar()->setObjectName(QStringLiteral("kindsHorizontalScrollBar"));
    kindsList_->setAccessibleName(QStringLiteral("Kinds of case"));
    // A screen reader names a scroll bar by what it scrolls; its role says the rest.
    kindsList_->verticalScrollBar()->setAccessibleName(QStringLiteral("Kinds of case"));
    kindsList_->horizontalScrollBar()->setAccessibleName(QStringLiteral("Kinds of case"));
    kindsList_->setAccessibleDescription(
        QStringLiteral("The case bank draws the kinds ticked, in equal shares"));
    for (const CaseKindRow& row : kCaseKinds) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row.name), kindsList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, static_cast<int>(row.kind));
    }
    kindsList_->setMaximumHeight(kindsList_->sizeHintForRow(0) * kVisibleKinds +
                                 2 * kindsList_->frameWidth());
    clinicalCheck_->setObjectName(QStringLiteral("clinicalCheck"));
    clinicalCheck_->setChecked(true);

    auto* casesLabel = new QLabel(QStringLiteral("Cas&es:"), this);
    casesLabel->setObjectName(QStringLiteral("casesLabel"));
    casesLabel->setBuddy(sourceCombo_);
    auto* kindsLabel = new QLabel(QStringLiteral("&Kinds:"), this);
    kindsLabel->setObjectName(QStringLiteral("kindsLabel"));
    kindsLabel->setBuddy(kindsList_);
    auto* layout = new QFormLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(casesLabel, sourceCombo_);
    layout->addRow(kindsLabel, kindsList_);
    layout->addRow(clinicalCheck_);

    connect(sourceCombo_, &QComboBox::currentIndexChanged, this, [this] { SourceChanged(); });
    connect(kindsList_, &QListWidget::itemChanged, this, [this] { emit Changed(); });
    connect(clinicalCheck_, &QCheckBox::toggled, this, [this] { emit Changed(); });
}

void CaseSourceChooser::SourceChanged() {
    const bool bank = sourceCombo_->currentIndex() == 0;
    kindsList_->setEnabled(bank);
    clinicalCheck_->setEnabled(bank);
    emit Changed();
}

CaseSourceChoice CaseSourceChooser::Choice() const {
    CaseSourceChoice choice;
    choice.origin = sourceCombo_->currentIndex() == 0 ? CaseOrigin::Bank : CaseOrigin::Options;
    choice.clinical = clinicalCheck_->isChecked();
    for (int i = 0; i < kindsList_->count(); ++i) {
        const QListWidgetItem* item = kindsList_->item(i);
        choice.mix.weights[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())] =
            item->checkState() == Qt::Checked ? 1.0 : 0.0;
    }
    return choice;
}

std::vector<QWidget*> CaseSourceChooser::Controls() const {
    return {sourceCombo_, kindsList_, clinicalCheck_};
}

bool CaseSourceChooser::HasKinds() const {
    const CaseSourceChoice choice = Choice();
    return choice.origin == CaseOrigin::Options || !choice.mix.Empty();
}

}  // namespace tolvane
