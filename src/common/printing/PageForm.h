#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <variant>

class QPagedPaintDevice;
class QPainter;

// A printed page described as data: elements placed in twips (1440 to the inch) from the
// page's top-left corner, drawn in the order they were added. The page's top-left corner is
// the painter's origin, which on a printer is the corner of its printable area.

enum class PageAlign { Left, Centre, Right };

// Text. A label in a box wraps its words inside the box (a word longer than a line breaks
// anywhere) and is cut at the box; an autoSize label is as wide and high as its text from its
// top-left corner, breaks only where the text breaks, and is never cut. Line breaks in the
// text may be CRLF, LF or CR. "&" is an ordinary character.
struct PageLabel {
    QString name{};
    QRect rect{};               // left, top, width, height; autoSize uses only left and top
    QString text{};
    QString fontFamily = QStringLiteral("Times New Roman");
    qreal pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    PageAlign align = PageAlign::Left;   // within the box; autoSize: within the widest line
    bool autoSize = false;
    bool wordWrap = true;       // false: a box label keeps its lines as written, cut at the right
    int inset = 0;              // twips between the box and its text, as in a text box
    QColor colour = Qt::black;
    bool keepBoldWithInkSaver = false;
    bool visible = true;
};

struct PageLine {
    QString name{};
    QPoint from{};
    QPoint to{};
    int width = 15;             // twips; 0: the thinnest line the device draws
    QColor colour = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    bool visible = true;
};

// A rectangle; its border lies inside the rectangle.
struct PageBox {
    QString name{};
    QRect rect{};
    int borderWidth = 15;       // twips; 0: no border
    QColor borderColour = Qt::black;
    QColor fillColour{};        // invalid: not filled
    bool visible = true;
};

enum class PageImageFit {
    Stretch,       // fills the rectangle
    KeepAspect,    // as large as fits, from the rectangle's top-left corner
    NaturalSize,   // its own size (its resolution, else 96 dpi) from the corner, cut at the rectangle
};

// A picture from `image`, or when that is null from `filePath`. A file that cannot be read
// leaves the place blank.
struct PageImage {
    QString name{};
    QRect rect{};
    QString filePath{};
    QImage image{};
    PageImageFit fit = PageImageFit::Stretch;
    bool visible = true;
};

using PageElement = std::variant<PageLabel, PageLine, PageBox, PageImage>;

class PageForm final
{
public:
    PageForm() = default;
    PageForm(int widthTwips, int heightTwips);

    // The printed area; nothing is drawn outside it. An empty size does not cut.
    QSize size() const { return m_size; }

    // Bold labels print in regular weight, except those that keep their bold.
    bool inkSaver() const { return m_inkSaver; }
    void setInkSaver(bool on) { m_inkSaver = on; }

    void add(const PageLabel& label) { m_elements.append(label); }
    void add(const PageLine& line) { m_elements.append(line); }
    void add(const PageBox& box) { m_elements.append(box); }
    void add(const PageImage& image) { m_elements.append(image); }
    const QList<PageElement>& elements() const { return m_elements; }

    // The first element of that name and kind, or null. Valid until the next add.
    PageLabel* label(const QString& name);
    PageLine* line(const QString& name);
    PageBox* box(const QString& name);
    PageImage* image(const QString& name);
    const PageLabel* label(const QString& name) const;

    // On the first element of that name; false when there is none.
    bool setVisible(const QString& name, bool visible);
    bool setTop(const QString& name, int topTwips);   // a line moves as a whole
    bool setText(const QString& name, const QString& text);   // labels only

private:
    QSize m_size;
    bool m_inkSaver = false;
    QList<PageElement> m_elements;
};

// Draws one page per form, a new page between them, twips mapped by the device's resolution.
// False when the device cannot be opened or a new page cannot be started.
bool renderPageForms(QPagedPaintDevice& device, const QList<PageForm>& forms);

// The same on a painter already open on a paged device (a printer, a PDF writer); a single
// form may go to any device. False when the painter is not open or cannot start a new page.
bool renderPageForms(QPainter& painter, const QList<PageForm>& forms);

// One page at the painter's origin.
void drawPageForm(QPainter& painter, const PageForm& form);

// The metric-compatible face installed for a family of the other platform ("Courier New",
// "Times New Roman", "Arial", "MS Sans Serif"); other names are kept.
QString pageFontFamily(const QString& family);

// The label's font as drawn, sized in twips (pixel size = twips), ink saver applied.
QFont pageLabelFont(const PageLabel& label, bool inkSaver = false);

// The extent of the label's text as drawn, in twips, before any cut at its box.
QSizeF pageLabelTextSize(const PageLabel& label);
