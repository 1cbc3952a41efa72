/*
 * Lays out a printed article as page forms measured in twips. The first page carries a centred
 * bold title, the modified-date caption and value, the subject and the category, with the body
 * starting at FirstBodyTop. bodyLines breaks the body into wrapped lines using the body label's
 * font and width. pages fills each page with whole lines until the next would pass the bottom
 * margin, then starts a bare page whose body starts at NextBodyTop. Each page's body is one label
 * holding its lines joined by newlines, with word wrap turned off.
 */
#include "knowledgebase/Form43.h"

#include "knowledgebase/Articles.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace Form43 {

namespace {

constexpr int BodyLeft = 120;
constexpr int BodyWidth = 10935;
constexpr int FirstBodyTop = 1560;
constexpr int NextBodyTop = 240;
constexpr int BottomMargin = 240;

PageLabel label(const char* name, int left, int top, int width, int height, const QString& text)
{
    PageLabel l;
    l.name = QString::fromLatin1(name);
    l.rect = QRect(left, top, width, height);
    l.text = text;
    l.fontFamily = QStringLiteral("MS Sans Serif");
    l.pointSize = 8.25;
    // A width of zero marks a label that sizes itself, as the date caption, subject and category
    // lines do.
    l.autoSize = width == 0;
    return l;
}

// The body's lines as they wrap in the body's box, each with its height in twips.
QList<std::pair<QString, qreal>> bodyLines(const PageLabel& body)
{
    QList<std::pair<QString, qreal>> out;
    const QFont font = pageLabelFont(body);
    QString text = body.text;
    // CRLF is replaced before lone CR, so a CRLF pair gives one break rather than an extra empty
    // line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(body.rect.width());
        layout.endLayout();
        // A paragraph that lays out no line still takes one font height, so its blank line keeps
        // its room on the page.
        if (layout.lineCount() == 0)
            out.append({QString(), QFontMetricsF(font).height()});
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            out.append({paragraph.mid(line.textStart(), line.textLength()), line.height()});
        }
    }
    return out;
}

} // namespace

QList<PageForm> pages(const Source& article)
{
    PageForm first(PageWidth, PageHeight);
    PageLabel title = label("Label1", 1530, 240, 8655, 255, article.subject);
    title.align = PageAlign::Centre;
    title.bold = true;
    first.add(title);
    first.add(label("Label2", 120, 480, 0, 0, QStringLiteral("Modified Date:")));
    first.add(label("Label3", 1200, 480, 1575, 255, Articles::shownDate(article.dtModifiedDate)));
    first.add(label("Label4", 120, 840, 0, 0, article.subject));
    first.add(label("Label6", 120, 1200, 0, 0, article.category));

    PageLabel body = label("Label5", BodyLeft, FirstBodyTop, BodyWidth, PageHeight - FirstBodyTop - BottomMargin, article.body);
    QList<PageForm> out;
    PageForm page = first;
    int top = FirstBodyTop;
    qreal used = 0;
    QStringList onPage;
    const auto finish = [&] {
        PageLabel part = body;
        // Each part runs from its own top down to the bottom margin: 15750 - 1560 - 240 = 13950
        // twips on the first page, and 15750 - 240 - 240 = 15270 on later ones.
        part.rect = QRect(BodyLeft, top, BodyWidth, PageHeight - top - BottomMargin);
        part.text = onPage.join(u'\n');
        part.wordWrap = false;   // the lines are already broken where they wrap
        page.add(part);
        out.append(page);
    };
    for (const auto& [line, height] : bodyLines(body)) {
        // A line that does not fit starts a new page, unless the page holds no line yet. A single
        // line taller than the room still goes on its page, so the loop always moves on.
        if (!onPage.isEmpty() && used + height > PageHeight - top - BottomMargin) {
            finish();
            page = PageForm(PageWidth, PageHeight);
            top = NextBodyTop;
            used = 0;
            onPage.clear();
        }
        onPage << line;
        used += height;
    }
    // The last page is always finished, so an empty body still yields one page, with an empty body
    // label.
    finish();
    return out;
}

} // namespace Form43
