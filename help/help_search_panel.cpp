// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_search_panel.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace tolvane {
namespace {

constexpr int kTargetRole = Qt::UserRole;
// The pages left out are named up to this many, then counted.
constexpr int kLeftOutNamed = 3;

}  // namespace

HelpSearchPanel::HelpSearchPanel(QWidget* parent, OpenPage open)
    : QWidget(parent), open_(std::move(open)) {
    setObjectName(QStringLiteral("helpSearchPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(QStringLiteral("Search all pages for:"), this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("helpSearchText"));
    field_->setClearButtonEnabled(true);
    label->setBuddy(field_);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("helpSearchSummary"));
    summary_->setWordWrap(true);
    suggestionLabel_ = new QLabel(this);
    suggestionLabel_->setObjectName(QStringLiteral("helpSearchSuggestion"));
    suggestionLabel_->setWordWrap(true);
    suggestionLabel_->setTextFormat(Qt::RichText);
    suggestionLabel_->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                              Qt::LinksAccessibleByKeyboard);
    suggestionLabel_->hide();
    leftOut_ = new QLabel(this);
    leftOut_->setObjectName(QStringLiteral("helpSearchLeftOut"));
    leftOut_->setWordWrap(true);
    leftOut_->hide();
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("helpSearchResults"));
    results_->setWordWrap(true);
    results_->setTextElideMode(Qt::ElideNone);
    results_->setAlternatingRowColors(true);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(summary_);
    layout->addWidget(suggestionLabel_);
    layout->addWidget(results_, 1);
    layout->addWidget(leftOut_);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (results_->count() > 0) OpenItem(results_->item(0));
    });
    // The offered spelling, clicked, is searched for as if typed.
    connect(suggestionLabel_, &QLabel::linkActivated, this,
            [this] { field_->setText(suggestion_); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenItem(item); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenItem(item); });
}

void HelpSearchPanel::SetIndex(HelpSearchIndex index) {
    index_ = std::move(index);
    QStringList lines;
    const auto& leftOut = index_.PagesLeftOut();
    for (std::size_t i = 0; i < leftOut.size() && i < kLeftOutNamed; ++i)
        lines << QStringLiteral("Not searched: %1 %2.").arg(leftOut[i].target, leftOut[i].problem);
    if (const std::size_t more =
            leftOut.size() - std::min<std::size_t>(leftOut.size(), kLeftOutNamed);
        more > 0)
        lines << (more == 1 ? QStringLiteral("Not searched either: 1 more page.")
                            : QStringLiteral("Not searched either: %1 more pages.").arg(more));
    leftOut_->setText(lines.join(QLatin1Char('\n')));
    leftOut_->setVisible(!lines.isEmpty());
    Search(field_->text());
}

void HelpSearchPanel::Search(const QString& typed) {
    if (field_->text() != typed) field_->setText(typed);  // comes back here once
    results_->clear();
    suggestion_.clear();
    suggestionLabel_->hide();
    const QRegularExpression pattern = HelpSearchPattern(typed);
    if (pattern.pattern().isEmpty()) {
        summary_->clear();
        return;
    }
    const std::vector<HelpSearchHit> hits = index_.Find(typed);
    for (const HelpSearchHit& hit : hits) {
        auto* item = new QListWidgetItem(
            hit.title + QLatin1Char('\n') + HelpSearchSnippet(hit.line, pattern), results_);
        item->setData(kTargetRole, hit.target);
        item->setToolTip(hit.line);
    }
    summary_->setText(hits.empty() ? QStringLiteral("No page holds \"%1\".").arg(typed.simplified())
                      : hits.size() == 1 ? QStringLiteral("1 page")
                                         : QStringLiteral("%1 pages").arg(hits.size()));
    if (hits.empty()) {
        suggestion_ = index_.DidYouMean(typed);
        if (!suggestion_.isEmpty()) {
            suggestionLabel_->setText(QStringLiteral("Did you mean <a href=\"#\">%1</a>?")
                                          .arg(suggestion_.toHtmlEscaped()));
            suggestionLabel_->show();
        }
    }
}

void HelpSearchPanel::FocusField() {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

QString HelpSearchPanel::Summary() const { return summary_->text(); }

QString HelpSearchPanel::LeftOutNote() const { return leftOut_->text(); }

void HelpSearchPanel::OpenItem(QListWidgetItem* item) {
    if (item == nullptr || !open_) return;
    open_(item->data(kTargetRole).toString(), field_->text());
}

}  // namespace tolvane
