/*
 * Turns a PageForm, a page described in twips, into painter calls, and measures label text the
 * same way it is drawn. drawPageForm scales the painter so one unit is one twip, limits drawing to
 * the page's size, and draws each visible element in the order it was added, so later elements
 * cover earlier ones. Labels go through layOut, which both drawLabel and pageLabelTextSize use, so
 * a measured label and a drawn one break and align alike. renderPageForms opens the device or
 * takes an open painter and starts a new page between forms. The remaining functions find and
 * change elements by name.
 */
#include "common/printing/PageForm.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// Twips are 1/20 point and 1/1440 inch; the font's pixel size and the painter's scale both depend
// on this.
constexpr qreal kTwipsPerInch = 1440.0;
constexpr qreal kTwipsPerPoint = 20.0;
// Used as a line width that never wraps and as the half-size of the drawing area when the page has
// no size.
constexpr qreal kUnboundedWidth = 1.0e6;   // twips; far beyond any paper, well within QFixed

// Lets std::visit take a set of lambdas, one per element kind, with a generic lambda catching the
// kinds not named.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// QTextLayout lays its text out as one paragraph, so breaks become Unicode line separators to
// start new lines within it.
QString withLineSeparators(QString text)
{
    // CRLF goes first; otherwise its CR and its LF would each become a separator and leave an
    // empty line between.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The share of the free width that goes before a line: for a 1880-twip width and an 880-twip line,
// Centre puts it at (1880 - 880) * 0.5 = 500.
qreal alignFactor(PageAlign align)
{
    switch (align) {
    case PageAlign::Left: return 0.0;
    case PageAlign::Centre: return 0.5;
    case PageAlign::Right: return 1.0;
    }
    // Reached only for a value outside the three enumerators, which is then drawn as Left.
    return 0.0;
}

// Lays the label's text out with its first line's top-left at (0, 0); returns the extent.
QSizeF layOut(QTextLayout& layout, const PageLabel& label, const QFont& font)
{
    // An autoSize label never wraps; its lines get the unbounded width below.
    const bool wraps = !label.autoSize && label.wordWrap;
    // Example: a 2000-twip box with a 60-twip inset leaves 1880 twips; an inset wider than half
    // the box gives 0, not a negative width.
    const qreal available = label.autoSize ? kUnboundedWidth
                                           : std::max<qreal>(0.0, label.rect.width() - 2.0 * label.inset);

    layout.setText(withLineSeparators(label.text));
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // A tab stop every eight average characters of the label's font.
    option.setTabStopDistance(8.0 * QFontMetricsF(font).averageCharWidth());
    layout.setTextOption(option);

    // Lines are first stacked at x = 0; `widest` is known only after every line exists, so the
    // horizontal placement is a second pass.
    qreal y = 0.0;
    qreal widest = 0.0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A NoWrap box label also gets the unbounded width, so its long lines run past the box and
        // are cut when drawn.
        line.setLineWidth(wraps ? available : kUnboundedWidth);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();

    // A box label aligns within the box's inner width; an autoSize label aligns within its widest
    // line, so its widest line always starts at x = 0.
    const qreal alignWidth = label.autoSize ? widest : available;
    const qreal factor = alignFactor(label.align);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF((alignWidth - line.naturalTextWidth()) * factor, line.y()));
    }
    return QSizeF(widest, y);
}

void drawLabel(QPainter& painter, const PageLabel& label, bool inkSaver, const QRectF& area)
{
    // The font takes the form's ink saver, so a bold label may be laid out in regular weight here.
    const QFont font = pageLabelFont(label, inkSaver);
    QTextLayout layout;
    layOut(layout, label, font);

    // Line positions from layOut are relative to this point, the box's corner moved in by the
    // inset.
    const QPointF origin(label.rect.left() + label.inset, label.rect.top() + label.inset);
    // An autoSize label is limited only by the page's area; a box label also by its own rectangle.
    const QRectF cut = label.autoSize ? area : area.intersected(QRectF(label.rect));
    // Nothing shows when the box lies wholly off the page or has no width or height.
    if (cut.isEmpty())
        return;

    // save/restore keeps the added clip, pen and font from reaching the elements drawn after this
    // one.
    painter.save();
    if (!label.autoSize)
        painter.setClipRect(cut, Qt::IntersectClip);
    painter.setPen(label.colour);
    painter.setFont(font);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF extent(origin + line.position(), QSizeF(line.naturalTextWidth(), line.height()));
        // Lines wholly outside are left out, not only hidden, so that no text of them reaches
        // the printout's text layer.
        if (extent.width() > 0.0 && extent.intersects(cut))
            line.draw(&painter, origin);
    }
    painter.restore();
}

// A zero or negative width gives a cosmetic pen, which stays one device pixel however the painter
// is scaled.
void drawLine(QPainter& painter, const PageLine& line)
{
    // Flat caps end the line exactly at its two points instead of extending it by half its width.
    QPen pen(line.colour, line.width, line.style, Qt::FlatCap);
    if (line.width <= 0) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    }
    painter.setPen(pen);
    painter.drawLine(QLineF(line.from, line.to));
}

void drawBox(QPainter& painter, const PageBox& box)
{
    const QRectF rect(box.rect);
    // The fill goes first so that the border is drawn over it.
    if (box.fillColour.isValid())
        painter.fillRect(rect, box.fillColour);
    // The pen is centred on the path it follows, so the rectangle shrinks by half the width: a
    // 30-twip border drawn 15 twips in has its outer edge on the box.
    if (box.borderWidth > 0) {
        QPen pen(box.borderColour, box.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = box.borderWidth / 2.0;
        painter.drawRect(rect.adjusted(half, half, -half, -half));
    }
}

void drawImage(QPainter& painter, const PageImage& element)
{
    // A null `image` makes the file be read again at each drawing.
    const QImage image = element.image.isNull() ? QImage(element.filePath) : element.image;
    if (image.isNull())
        return;

    // Stretch and KeepAspect both stay within the rectangle, so only NaturalSize needs a clip
    // below.
    const QRectF place(element.rect);
    QRectF target;
    switch (element.fit) {
    case PageImageFit::Stretch:
        target = place;
        break;
    case PageImageFit::KeepAspect:
        target = QRectF(place.topLeft(), QSizeF(image.size()).scaled(place.size(), Qt::KeepAspectRatio));
        break;
    case PageImageFit::NaturalSize: {
        // Dots per metre times 0.0254 m per inch gives dots per inch: 3780 gives about 96. A
        // 192-pixel-wide image at 96 dpi is 192 * 1440 / 96 = 2880 twips, two inches.
        const qreal dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
        const qreal dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
        target = QRectF(place.topLeft(), QSizeF(image.width() * kTwipsPerInch / dpiX,
                                                image.height() * kTwipsPerInch / dpiY));
        break;
    }
    }
    if (target.isEmpty())
        return;

    painter.save();
    // A rectangle with no width or height does not cut, and the image shows at its full natural
    // size from the corner.
    if (element.fit == PageImageFit::NaturalSize && !place.isEmpty())
        painter.setClipRect(place, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

// Returns the first element of that kind and name in add order; the pointer is into the list, so
// appending to it can invalidate the pointer.
template <class Element>
Element* findElement(QList<PageElement>& elements, const QString& name)
{
    for (PageElement& element : elements) {
        if (auto* found = std::get_if<Element>(&element); found && found->name == name)
            return found;
    }
    return nullptr;
}

// Every element kind has a `name` field, so one generic lambda compares any of them.
PageElement* findAny(QList<PageElement>& elements, const QString& name)
{
    for (PageElement& element : elements) {
        if (std::visit([&](const auto& e) { return e.name == name; }, element))
            return &element;
    }
    return nullptr;
}

} // namespace

PageForm::PageForm(int widthTwips, int heightTwips)
    : m_size(widthTwips, heightTwips)
{
}

PageLabel* PageForm::label(const QString& name) { return findElement<PageLabel>(m_elements, name); }
PageLine* PageForm::line(const QString& name) { return findElement<PageLine>(m_elements, name); }
PageBox* PageForm::box(const QString& name) { return findElement<PageBox>(m_elements, name); }
PageImage* PageForm::image(const QString& name) { return findElement<PageImage>(m_elements, name); }

const PageLabel* PageForm::label(const QString& name) const
{
    // Reuses the non-const lookup; the result goes back as a const pointer, so nothing is changed
    // through it.
    return const_cast<PageForm*>(this)->label(name);
}

bool PageForm::setVisible(const QString& name, bool visible)
{
    PageElement* element = findAny(m_elements, name);
    if (!element)
        return false;
    // Every element kind has a `visible` field, which drawPageForm checks before drawing.
    std::visit([&](auto& e) { e.visible = visible; }, *element);
    return true;
}

bool PageForm::setTop(const QString& name, int topTwips)
{
    PageElement* element = findAny(m_elements, name);
    if (!element)
        return false;
    // A line has no rectangle; both its ends move by the same amount so that its higher end lands
    // on topTwips: ends at y 500 and 700 with topTwips 1000 move by 500, to 1000 and 1200.
    std::visit(Overloaded{
                   [&](PageLine& l) {
                       const QPoint by(0, topTwips - std::min(l.from.y(), l.to.y()));
                       l.from += by;
                       l.to += by;
                   },
                   [&](auto& e) { e.rect.moveTop(topTwips); },
               },
               *element);
    return true;
}

bool PageForm::setText(const QString& name, const QString& text)
{
    // Only a label is looked for, so an element of another kind with that name gives false.
    PageLabel* found = label(name);
    if (!found)
        return false;
    found->text = text;
    return true;
}

QString pageFontFamily(const QString& family)
{
    static const struct {
        const char* from;
        const char* to;
    } faces[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        // The system's bitmap sans serif face of text boxes has no metric twin; the nearest.
        {"MS Sans Serif", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"},
    };
    // Names match after trimming and regardless of case.
    const QString wanted = family.trimmed();
    if (wanted.isEmpty())
        return QStringLiteral("Liberation Serif");
    for (const auto& face : faces) {
        if (wanted.compare(QLatin1String(face.from), Qt::CaseInsensitive) == 0)
            return QLatin1String(face.to);
    }
    // Unmatched names go back as given, untrimmed.
    return family;
}

QFont pageLabelFont(const PageLabel& label, bool inkSaver)
{
    const QString family = pageFontFamily(label.fontFamily);
    QFont font(family);
    // The style hint lets Qt choose a face of the same kind when the Liberation face cannot be
    // found.
    if (family.startsWith(QLatin1String("Liberation Mono")))
        font.setStyleHint(QFont::TypeWriter);
    else if (family.startsWith(QLatin1String("Liberation Serif")))
        font.setStyleHint(QFont::Serif);
    else if (family.startsWith(QLatin1String("Liberation Sans")))
        font.setStyleHint(QFont::SansSerif);
    // The painter is scaled to twips, so a pixel size in twips gives the point size: 8.25 pt
    // becomes 165. The floor of 1 keeps a zero or negative size valid.
    font.setPixelSize(std::max(1, qRound(label.pointSize * kTwipsPerPoint)));
    // Bold survives unless the ink saver is on and the label does not keep its bold.
    font.setBold(label.bold && !(inkSaver && !label.keepBoldWithInkSaver));
    font.setItalic(label.italic);
    font.setUnderline(label.underline);
    // Text widths then do not depend on the device: the page wraps alike on every printer.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QSizeF pageLabelTextSize(const PageLabel& label)
{
    QTextLayout layout;
    // Measured without the ink saver: a bold label measures at its bold width.
    return layOut(layout, label, pageLabelFont(label));
}

void drawPageForm(QPainter& painter, const PageForm& form)
{
    const QPaintDevice* device = painter.device();
    // Device pixels per twip: on a 600-dpi printer 600 / 1440 ≈ 0.417, so 1440 twips become 600
    // pixels. Without a device one unit stays one twip.
    const qreal sx = device ? device->logicalDpiX() / kTwipsPerInch : 1.0;
    const qreal sy = device ? device->logicalDpiY() / kTwipsPerInch : 1.0;

    painter.save();
    painter.scale(sx, sy);
    // With no page size the area stretches a million twips each way, so labels still get a
    // rectangle to test against but nothing is cut.
    QRectF area(-kUnboundedWidth, -kUnboundedWidth, 2 * kUnboundedWidth, 2 * kUnboundedWidth);
    if (!form.size().isEmpty()) {
        area = QRectF(QPointF(0, 0), QSizeF(form.size()));
        painter.setClipRect(area, Qt::IntersectClip);
    }
    for (const PageElement& element : form.elements()) {
        std::visit(Overloaded{
                       [&](const PageLabel& e) {
                           if (e.visible)
                               drawLabel(painter, e, form.inkSaver(), area);
                       },
                       [&](const PageLine& e) {
                           if (e.visible)
                               drawLine(painter, e);
                       },
                       [&](const PageBox& e) {
                           if (e.visible)
                               drawBox(painter, e);
                       },
                       [&](const PageImage& e) {
                           if (e.visible)
                               drawImage(painter, e);
                       },
                   },
                   element);
    }
    painter.restore();
}

bool renderPageForms(QPainter& painter, const QList<PageForm>& forms)
{
    // A painter that is not open cannot draw.
    if (!painter.isActive())
        return false;
    auto* paged = dynamic_cast<QPagedPaintDevice*>(painter.device());
    // A single form may go to any device; several need a paged device to start the pages after the
    // first.
    if (forms.size() > 1 && !paged)
        return false;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        if (i > 0 && !paged->newPage())
            return false;
        drawPageForm(painter, forms.at(i));
    }
    return true;
}

bool renderPageForms(QPagedPaintDevice& device, const QList<PageForm>& forms)
{
    // An empty list returns before opening the device, so no empty page is produced.
    if (forms.isEmpty())
        return true;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const bool drawn = renderPageForms(painter, forms);
    // end() runs even when drawing failed, so the device is always finished; the result is false
    // when either step fails.
    const bool ended = painter.end();
    return drawn && ended;
}
