// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_page_text.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tolvane {
namespace {

bool IsOneOf(QStringView name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* known) { return name == QLatin1String(known); });
}

// Elements that have no content and no end tag.
bool IsVoid(QStringView name) {
    return IsOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                          "meta", "param", "source", "track", "wbr"});
}

// Elements that start a line of their own in the page's text.
bool IsBlock(QStringView name) {
    return IsOneOf(
        name,
        {"address", "blockquote", "body", "br", "caption", "center", "dd", "div",  "dl", "dt", "h1",
         "h2",      "h3",         "h4",   "h5", "h6",      "head",   "hr", "html", "li", "ol", "p",
         "pre",     "table",      "td",   "th", "title",   "tr",     "ul"});
}

// Elements whose content is no text of the page.
bool IsHidden(QStringView name) { return IsOneOf(name, {"script", "style", "head"}); }

// An element of this kind, opened while `top` is open, ends `top` first
// (HTML lets these end tags out).
bool EndsOpen(QStringView opened, QStringView top) {
    if (top == u"p") return IsBlock(opened) && opened != u"br";
    if (top == u"li") return opened == u"li";
    if (top == u"dt" || top == u"dd") return opened == u"dt" || opened == u"dd";
    if (top == u"td" || top == u"th") return IsOneOf(opened, {"td", "th", "tr"});
    if (top == u"tr") return opened == u"tr";
    if (top == u"option") return opened == u"option";
    return false;
}

QString Entity(QStringView name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                              ? name.sliced(2).toUInt(&ok, 16)
                              : name.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF) return {};
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    static const QHash<QString, QString> kNamed = [] {
        QHash<QString, QString> named;
        const std::array<std::pair<const char*, char16_t>, 62> table = {{
            {"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},
            {"apos", u'\''},    {"nbsp", 0x00A0},   {"shy", 0},         {"times", 0x00D7},
            {"divide", 0x00F7}, {"minus", 0x2212},  {"plusmn", 0x00B1}, {"le", 0x2264},
            {"ge", 0x2265},     {"ne", 0x2260},     {"asymp", 0x2248},  {"deg", 0x00B0},
            {"micro", 0x00B5},  {"middot", 0x00B7}, {"sup1", 0x00B9},   {"sup2", 0x00B2},
            {"sup3", 0x00B3},   {"frac12", 0x00BD}, {"frac14", 0x00BC}, {"frac34", 0x00BE},
            {"ndash", 0x2013},  {"mdash", 0x2014},  {"hellip", 0x2026}, {"lsquo", 0x2018},
            {"rsquo", 0x2019},  {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"laquo", 0x00AB},
            {"raquo", 0x00BB},  {"bull", 0x2022},   {"rarr", 0x2192},   {"larr", 0x2190},
            {"uarr", 0x2191},   {"darr", 0x2193},   {"harr", 0x2194},   {"rArr", 0x21D2},
            {"alpha", 0x03B1},  {"beta", 0x03B2},   {"Delta", 0x0394},  {"delta", 0x03B4},
            {"copy", 0x00A9},   {"sect", 0x00A7},   {"para", 0x00B6},   {"aacute", 0x00E1},
            {"eacute", 0x00E9}, {"iacute", 0x00ED}, {"oacute", 0x00F3}, {"uacute", 0x00FA},
            {"agrave", 0x00E0}, {"egrave", 0x00E8}, {"auml", 0x00E4},   {"ouml", 0x00F6},
            {"uuml", 0x00FC},   {"aring", 0x00E5},  {"oslash", 0x00F8}, {"aelig", 0x00E6},
            {"ccedil", 0x00E7}, {"szlig", 0x00DF},
        }};
        for (const auto& [entityName, character] : table)
            named.insert(QString::fromLatin1(entityName),
                         character == 0 ? QString() : QString(QChar(character)));
        return named;
    }();
    const auto it = kNamed.constFind(name.toString());
    return it == kNamed.constEnd() ? QStringLiteral("&%1;").arg(name) : *it;
}

class PageReader {
public:
    PageReader(QStringView html, QDeadlineTimer deadline) : html_(html), deadline_(deadline) {}

    HelpPageText Read() {
        qsizetype at = 0;
        qsizetype steps = 0;
        while (at < html_.size() && result_.problem.isEmpty()) {
            if (++steps % 4096 == 0 && deadline_.hasExpired()) {
                result_.problem = QStringLiteral("took too long to read");
                break;
            }
            at = html_[at] == u'<' ? Markup(at) : Text(at);
        }
        if (!result_.problem.isEmpty()) return {result_.problem, {}, {}};
        result_.title = result_.title.simplified();
        return result_;
    }

private:
    // Text up to the next tag; returns where the tag starts.
    qsizetype Text(qsizetype at) {
        const qsizetype next = html_.indexOf(u'<', at);
        const qsizetype stop = next < 0 ? html_.size() : next;
        if (hidden_ > 0 && !inTitle_) return stop;
        while (at < stop && result_.problem.isEmpty()) {
            const QChar c = html_[at];
            const qsizetype semicolon = c == u'&' ? html_.indexOf(u';', at) : -1;
            if (semicolon > at + 1 && semicolon < stop && semicolon - at <= 10) {
                for (QChar character : Entity(html_.sliced(at + 1, semicolon - at - 1)))
                    Put(character);
                at = semicolon + 1;
            } else {
                Put(c);
                ++at;
            }
        }
        return stop;
    }

    void Put(QChar c) {
        if (inTitle_) {
            result_.title += c;
            return;
        }
        const bool lineEnd = c == u'\n' || c == u'\r';
        if (lineEnd && preformatted_ > 0) {
            CountBlock();
            NewLine();
            return;
        }
        // A no-break space joins words as the layout sees them.
        if ((c.isSpace() && c != QChar::Nbsp) || lineEnd) {
            wordLength_ = 0;
            result_.text += QLatin1Char(' ');
            return;
        }
        if (++wordLength_ > kHelpPageWordLimit) {
            result_.problem = QStringLiteral("holds more than %1 characters without a space")
                                  .arg(kHelpPageWordLimit);
            return;
        }
        result_.text += c == QChar::Nbsp ? QChar(u' ') : c;
    }

    void CountBlock() {
        if (++blocks_ > kHelpPageBlockLimit && result_.problem.isEmpty()) {
            result_.problem = QStringLiteral("has more than %1 paragraphs, lines and other blocks")
                                  .arg(kHelpPageBlockLimit);
        }
    }

    void NewLine() {
        wordLength_ = 0;
        if (!result_.text.isEmpty() && !result_.text.endsWith(QLatin1Char('\n')))
            result_.text += QLatin1Char('\n');
    }

    // A tag, comment or declaration; returns where the text after it starts.
    qsizetype Markup(qsizetype at) {
        if (html_.sliced(at).startsWith(u"<!--")) {
            const qsizetype end = html_.indexOf(u"-->", at + 4);
            return end < 0 ? html_.size() : end + 3;
        }
        const qsizetype end = html_.indexOf(u'>', at);
        if (end < 0) return html_.size();
        const QStringView tag = html_.sliced(at + 1, end - at - 1);
        if (tag.startsWith(u'!') || tag.startsWith(u'?')) return end + 1;
        const bool closing = tag.startsWith(u'/');
        const QStringView rest = closing ? tag.sliced(1) : tag;
        qsizetype nameEnd = 0;
        while (nameEnd < rest.size() && (rest[nameEnd].isLetterOrNumber())) ++nameEnd;
        if (nameEnd == 0) {  // a lone '<' is text
            if (hidden_ == 0 || inTitle_) Put(u'<');
            return at + 1;
        }
        const QString name = rest.first(nameEnd).toString().toLower();
        if (closing)
            Close(name);
        else
            Open(name, tag.endsWith(u'/'));
        return end + 1;
    }

    void Open(const QString& name, bool selfClosing) {
        while (!open_.isEmpty() && EndsOpen(name, open_.last())) Pop();
        if (IsBlock(name) && name != u"title") NewLine();
        // A line break costs the layout a line as a paragraph does.
        if (name == u"br") CountBlock();
        if (IsVoid(name) || selfClosing) return;
        open_ << name;
        if (open_.size() > kHelpPageDepthLimit) {
            result_.problem =
                QStringLiteral("is nested more than %1 levels deep").arg(kHelpPageDepthLimit);
            return;
        }
        if (IsBlock(name)) CountBlock();
        if ((name == u"td" || name == u"th") && ++cells_ > kHelpPageCellLimit) {
            result_.problem =
                QStringLiteral("has more than %1 table cells").arg(kHelpPageCellLimit);
            return;
        }
        if (name == u"title") inTitle_ = true;
        if (IsHidden(name)) ++hidden_;
        if (name == u"pre") ++preformatted_;
    }

    void Close(const QString& name) {
        const qsizetype index = open_.lastIndexOf(name);
        if (index < 0) return;  // an end tag of nothing open
        while (open_.size() > index) Pop();
        if (IsBlock(name)) NewLine();
    }

    void Pop() {
        const QString name = open_.takeLast();
        if (name == u"title") inTitle_ = false;
        if (IsHidden(name)) --hidden_;
        if (name == u"pre") --preformatted_;
        if (IsBlock(name)) NewLine();
    }

    QStringView html_;
    QDeadlineTimer deadline_;
    HelpPageText result_;
    QStringList open_;
    int hidden_ = 0;
    int preformatted_ = 0;
    bool inTitle_ = false;
    int wordLength_ = 0;
    int blocks_ = 0;
    int cells_ = 0;
};

}  // namespace

HelpPageText ReadHelpPageText(QStringView html, QDeadlineTimer deadline) {
    return PageReader(html, deadline).Read();
}

}  // namespace tolvane
