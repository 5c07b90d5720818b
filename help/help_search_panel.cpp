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
    helpSearchText_ = new QLineEdit(this);
    helpSearchText_->setObjectName(QStringLiteral("helpSearchText"));
    helpSearchText_->setClearButtonEnabled(true);
    label->setBuddy(helpSearchText_);
    helpSearchSummary_ = new QLabel(this);
    helpSearchSummary_->setObjectName(QStringLiteral("helpSearchSummary"));
    helpSearchSummary_->setWordWrap(true);
    helpSearchSuggestion_ = new QLabel(this);
    helpSearchSuggestion_->setObjectName(QStringLiteral("helpSearchSuggestion"));
    helpSearchSuggestion_->setWordWrap(true);
    helpSearchSuggestion_->setTextFormat(Qt::RichText);
    helpSearchSuggestion_->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                                   Qt::LinksAccessibleByKeyboard);
    helpSearchSuggestion_->hide();
    helpSearchLeftOut_ = new QLabel(this);
    helpSearchLeftOut_->setObjectName(QStringLiteral("helpSearchLeftOut"));
    helpSearchLeftOut_->setWordWrap(true);
    helpSearchLeftOut_->hide();
    helpSearchResults_ = new QListWidget(this);
    helpSearchResults_->setObjectName(QStringLiteral("helpSearchResults"));
    helpSearchResults_->setWordWrap(true);
    helpSearchResults_->setTextElideMode(Qt::ElideNone);
    helpSearchResults_->setAlternatingRowColors(true);
    layout->addWidget(label);
    layout->addWidget(helpSearchText_);
    layout->addWidget(helpSearchSummary_);
    layout->addWidget(helpSearchSuggestion_);
    layout->addWidget(helpSearchResults_, 1);
    layout->addWidget(helpSearchLeftOut_);

    connect(helpSearchText_, &QLineEdit::textChanged, this,
            [this](const QString& text) { Search(text); });
    connect(helpSearchText_, &QLineEdit::returnPressed, this, [this] {
        if (helpSearchResults_->count() > 0) OpenItem(helpSearchResults_->item(0));
    });
    // The offered spelling, clicked, is searched for as if typed.
    connect(helpSearchSuggestion_, &QLabel::linkActivated, this,
            [this] { helpSearchText_->setText(suggestion_); });
    connect(helpSearchResults_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenItem(item); });
    connect(helpSearchResults_, &QListWidget::itemClicked, this,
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
    helpSearchLeftOut_->setText(lines.join(QLatin1Char('\n')));
    helpSearchLeftOut_->setVisible(!lines.isEmpty());
    Search(helpSearchText_->text());
}

void HelpSearchPanel::Search(const QString& typed) {
    if (helpSearchText_->text() != typed) helpSearchText_->setText(typed);  // comes back here once
    helpSearchResults_->clear();
    suggestion_.clear();
    helpSearchSuggestion_->hide();
    const QRegularExpression pattern = HelpSearchPattern(typed);
    if (pattern.pattern().isEmpty()) {
        helpSearchSummary_->clear();
        return;
    }
    const std::vector<HelpSearchHit> hits = index_.Find(typed);
    for (const HelpSearchHit& hit : hits) {
        auto* item = new QListWidgetItem(
            hit.title + QLatin1Char('\n') + HelpSearchSnippet(hit.line, pattern),
            helpSearchResults_);
        item->setData(kTargetRole, hit.target);
        item->setToolTip(hit.line);
    }
    helpSearchSummary_->setText(
        hits.empty()       ? QStringLiteral("No page holds \"%1\".").arg(typed.simplified())
        : hits.size() == 1 ? QStringLiteral("1 page")
                           : QStringLiteral("%1 pages").arg(hits.size()));
    if (hits.empty()) {
        suggestion_ = index_.DidYouMean(typed);
        if (!suggestion_.isEmpty()) {
            helpSearchSuggestion_->setText(QStringLiteral("Did you mean <a href=\"#\">%1</a>?")
                                               .arg(suggestion_.toHtmlEscaped()));
            helpSearchSuggestion_->show();
        }
    }
}

void HelpSearchPanel::FocusField() {
    helpSearchText_->setFocus(Qt::ShortcutFocusReason);
    helpSearchText_->selectAll();
}

QString HelpSearchPanel::Summary() const { return helpSearchSummary_->text(); }

QString HelpSearchPanel::LeftOutNote() const { return helpSearchLeftOut_->text(); }

void HelpSearchPanel::OpenItem(QListWidgetItem* item) {
    if (item == nullptr || !open_) return;
    open_(item->data(kTargetRole).toString(), helpSearchText_->text());
}

}  // namespace tolvane
