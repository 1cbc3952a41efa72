/*
 * Shows a report file as a read-only, scrollable text widget. The file is read in timed pieces
 * after it opens, and only the lines in view are laid out, each into its own QTextLayout on every
 * paint. The view keeps just an anchor and a position as character offsets into its ReportText.
 * Cursor values are copies of that pair: setTextCursor clamps them and writes them back, then
 * notifyCursor repaints, emits the signals and informs a screen reader. A zero-interval timer
 * drives loadPiece until ReportText has nothing more to read, while finishLoading, grow, Ctrl+End,
 * select-all and the accessibility class pull in the rest at once.
 */
#include "common/reports/ReportTextView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimer>

namespace {

// Clamps value into low..high, with low winning when high is below it. For example, bound(0, -3,
// 10) gives 0 and bound(0, 12, 10) gives 10. Callers that pass lineCount() - 1 on an empty text
// get high = -1, so the result is 0.
qsizetype bound(qsizetype low, qsizetype value, qsizetype high)
{
    return qMax(low, qMin(value, high));
}

// The first piece only has to fill the window, so the report shows at once; each later piece is
// small enough to keep the window alive while the rest comes in.
constexpr qsizetype FirstPiece = 64 * 1024;
constexpr qsizetype LoadPiece = 2 * 1024 * 1024;
// Blank pixels at the top and left of the viewport. lineY, characterRect, offsetAt and
// ensureVisible all offset by it, and updateScrollBars counts it on both sides of the longest
// line.
constexpr int Margin = 4;

// Letters, digits and underscore make up a word for double-click selection; any other character,
// spaces and punctuation included, ends a word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// ---- the screen reader's view of the text --------------------------------------------------

class ReportTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // Takes the EditableText role with the view as its widget; state() then adds read-only, so the
    // text interface is exposed without editing.
    explicit ReportTextAccessible(ReportTextView* view)
        : QAccessibleWidget(view, QAccessible::EditableText)
    {
    }

    // The factory builds this object only for a ReportTextView, so the static cast matches the
    // widget's type.
    ReportTextView* view() const { return static_cast<ReportTextView*>(widget()); }

    // Hands out the text interface when asked for it; every other interface type falls through to
    // the widget base.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // The Value text is the whole report, so asking for it makes toPlainText read any part of the
    // file still unread.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return view()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        // At most one selection exists, at index 0, and only when anchor and position differ; any
        // other index, or no selection, reports 0..0.
        const ReportTextView::Cursor c = view()->textCursor();
        if (selectionIndex == 0 && c.hasSelection()) {
            *startOffset = c.selectionStart();
            *endOffset = c.selectionEnd();
        } else {
            *startOffset = *endOffset = 0;
        }
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Removing the selection collapses the anchor onto the current position, so the caret
        // stays where it is.
        if (selectionIndex == 0)
            view()->select(view()->textCursor().position(), 0);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // Only index 0 is honoured. The cursor is set to startOffset and then extended to
        // endOffset with the anchor kept, so a reversed pair leaves the caret at endOffset;
        // setTextCursor clamps both ends to the text.
        if (selectionIndex != 0)
            return;
        ReportTextView::Cursor c = view()->textCursor();
        c.setPosition(startOffset);
        c.setPosition(endOffset, ReportTextView::Cursor::KeepAnchor);
        view()->setTextCursor(c);
    }
    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override { view()->select(position, 0); }
    QString text(int startOffset, int endOffset) const override { return view()->text(startOffset, endOffset); }
    int characterCount() const override
    {
        // The rest of the file is read before counting, so the count covers the whole file rather
        // than the part read so far.
        view()->finishLoading();
        return view()->characterCount();
    }
    QRect characterRect(int offset) const override
    {
        // characterRect is in viewport coordinates; only its top-left corner is mapped to the
        // screen, and the size is kept as it is.
        const QRect r = view()->characterRect(offset);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return view()->offsetAt(view()->viewport()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Shows the end first and then the start, so when both cannot fit, the start is the one
        // left in view.
        view()->ensureVisible(endIndex);
        view()->ensureVisible(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // There is no formatting, so one empty attribute run spans the whole text; characterCount
        // here also finishes loading.
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Answers per report line: one character, one word within the line, or the whole line for
    // line, sentence and paragraph. An offset equal to the count is accepted so the end of the
    // text can be asked about; outside 0..count both ends come back as -1.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        ReportTextView* v = view();
        v->finishLoading();
        const int count = v->characterCount();
        *start = *end = -1;
        if (offset < 0 || offset > count)
            return QString();
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = count;
            return v->toPlainText();
        }
        if (type == QAccessible::CharBoundary) {
            if (offset >= count)
                return QString();
            *start = offset;
            *end = offset + 1;
            // When the view returns nothing for a one-character range, a newline stands in for it,
            // so every offset below the count yields one character.
            return v->text(offset, offset + 1).isEmpty() ? QStringLiteral("\n") : v->text(offset, offset + 1);
        }
        // The offset's line is looked up once; word positions are found within that line's text
        // and then shifted by lineStart.
        const int line = v->lineOf(offset);
        const QString text = v->lineText(line);
        const int lineStart = v->lineStart(line);
        if (type == QAccessible::WordBoundary) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
            words.setPosition(qBound(0, offset - lineStart, int(text.size())));
            // If the offset is already the start of a word, it is the word's start; otherwise the
            // finder steps back to the previous boundary. For example, in "ab cd" at offset 4 (the
            // 'd'), from becomes 3, a copy of the finder steps on to 5, and the text returned is
            // "cd".
            const qsizetype from = words.isAtBoundary() && words.boundaryReasons() & QTextBoundaryFinder::StartOfItem
                                       ? words.position()
                                       : words.toPreviousBoundary();
            // A boundary search that finds nothing gives -1; from then falls back to the line
            // start and to falls back to the line end.
            const qsizetype to = QTextBoundaryFinder(words).toNextBoundary();
            *start = lineStart + int(qMax<qsizetype>(0, from));
            *end = lineStart + int(to < 0 ? text.size() : to);
            return v->text(*start, *end);
        }
        // Lines, sentences and paragraphs: a report's line is all of them.
        *start = lineStart;
        *end = lineStart + int(text.size());
        return text;
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0;
        int e = 0;
        // Finds the unit at the offset, then asks again one character before its start. When the
        // unit starts the text (s is 0) or the offset was out of range (s is -1), nothing lies
        // before it and both ends are -1.
        textAtOffset(offset, type, &s, &e);
        *start = *end = -1;
        if (s <= 0)
            return QString();
        return textAtOffset(s - 1, type, start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0;
        int e = 0;
        textAtOffset(offset, type, &s, &e);
        *start = *end = -1;
        // Character and word units continue right at the current end, while line-like units skip
        // one more offset for the break between lines. For example, a line at 0..5 makes the next
        // line be asked for at offset 6.
        const int next = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ? e : e + 1;
        // For characters the limit is the count itself, since the next one must be a real
        // character; for the other units it is one past the count, because textAtOffset accepts
        // offset == count.
        if (e < 0 || next >= view()->characterCount() + (type == QAccessible::CharBoundary ? 0 : 1))
            return QString();
        return textAtOffset(next, type, start, end);
    }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    // Builds the accessible object only for a widget of class ReportTextView; for anything else it
    // returns null, so Qt tries its other factories.
    if (className == QLatin1String("ReportTextView") && object && object->isWidgetType())
        if (auto* view = qobject_cast<ReportTextView*>(object))
            return new ReportTextAccessible(view);
    return nullptr;
}

} // namespace

bool isTypedReportKey(const QKeyEvent* event)
{
    // Ctrl, Alt or Meta turns any key into a shortcut rather than typing. Return, Enter and
    // Backspace count as typed although they print nothing, while Tab, Backtab, Escape and Delete
    // never do. Other keys count only when their text starts with a printable character, so arrows
    // and function keys, whose text is empty, go on to navigation.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// ---- the cursor ----------------------------------------------------------------------------

void ReportTextView::Cursor::setPosition(qsizetype position, MoveMode mode)
{
    // A cursor with no view clamps to 0..0. Only MoveAnchor moves the anchor along with the
    // position; KeepAnchor leaves it, which stretches the selection.
    const qsizetype count = m_view ? qsizetype(m_view->characterCount()) : 0;
    m_position = bound(0, position, count);
    if (mode == MoveAnchor)
        m_anchor = m_position;
}

QString ReportTextView::Cursor::selectedText() const
{
    return m_view ? m_view->text(selectionStart(), selectionEnd()) : QString();
}

// ---- the view ------------------------------------------------------------------------------

ReportTextView::ReportTextView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // The accessibility factory is installed once per process, when the first view is built; later
    // views reuse it.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
    // Input methods are off, so the view takes no composed input and typed keys arrive as plain
    // key events.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // One scroll step is one line: the vertical bar counts lines, not pixels, and paintEvent reads
    // its value as the first line in view.
    verticalScrollBar()->setSingleStep(1);
    m_loader = new QTimer(this);
    // With a zero interval, loadPiece runs on each pass of the event loop, so reading the file is
    // interleaved with painting and input.
    m_loader->setInterval(0);
    connect(m_loader, &QTimer::timeout, this, &ReportTextView::loadPiece);
}

ReportTextView::~ReportTextView() = default;

bool ReportTextView::open(const QString& path, std::shared_ptr<const ReportText::Feed> kept)
{
    // On failure nothing else here changes. On success the cursor goes back to the start and the
    // first piece is read at once, so the window has lines to show; the loader starts only when
    // loadMore says more remains.
    if (!m_text.open(path, std::move(kept)))
        return false;
    m_anchor = m_position = 0;
    if (m_text.loadMore(FirstPiece))
        m_loader->start();
    updateScrollBars();
    viewport()->update();
    return true;
}

void ReportTextView::clear()
{
    // The loader stops first, so no timer tick can read into a text that has just been cleared.
    m_loader->stop();
    m_text.clear();
    m_anchor = m_position = 0;
    updateScrollBars();
    viewport()->update();
}

// Each tick reads one LoadPiece. Until the first paint, a visible view skips its ticks but leaves
// the timer running, so reading resumes once the first screen is drawn; a hidden view reads right
// away.
void ReportTextView::loadPiece()
{
    // The first screen is drawn before the rest is read.
    if (!m_painted && isVisible())
        return;
    // The text is drawn again only while the lines in view are still coming; otherwise only the
    // scroll bars learn of the new lines.
    const bool inView = lineCount() <= verticalScrollBar()->value() + visibleLines() + 1;
    // loadMore returns false once nothing remains, and that stops the timer.
    if (!m_text.loadMore(LoadPiece))
        m_loader->stop();
    updateScrollBars();
    if (inView || !isLoading())
        viewport()->update();
}

void ReportTextView::grow()
{
    // Does nothing once the text is fully loaded. Otherwise it takes in all that is available in
    // one go and stops the timer if that completes the text.
    if (!isLoading())
        return;
    const bool inView = lineCount() <= verticalScrollBar()->value() + visibleLines() + 1;
    m_text.loadAll();
    if (!isLoading())
        m_loader->stop();
    updateScrollBars();
    if (inView || !isLoading())
        viewport()->update();
}

void ReportTextView::finishLoading()
{
    // Reads the rest synchronously and returns at once when everything is already read;
    // select-all, Ctrl+End, toPlainText and the screen reader rely on it.
    if (m_text.isLoaded())
        return;
    m_text.loadAll();
    m_loader->stop();
    updateScrollBars();
    viewport()->update();
}

QString ReportTextView::toPlainText() const
{
    // The method is const but must still read the rest of the file, so constness is cast away to
    // call finishLoading.
    const_cast<ReportTextView*>(this)->finishLoading();
    return m_text.toPlainText();
}

int ReportTextView::lineHeight() const
{
    // At least one pixel, so the divisions in visibleLines and offsetAt never divide by zero.
    return qMax(1, fontMetrics().height());
}

int ReportTextView::visibleLines() const
{
    // Counts the whole lines that fit below the top margin, at least one. For a 300-pixel viewport
    // with 16-pixel lines, that is (300 - 4) / 16 = 18.
    return qMax(1, (viewport()->height() - Margin) / lineHeight());
}

int ReportTextView::lineY(qsizetype line) const
{
    // The scroll value is the top line, so with 16-pixel lines, line value + 2 starts at 4 + 32 =
    // 36 pixels.
    return Margin + int(line - verticalScrollBar()->value()) * lineHeight();
}

void ReportTextView::updateScrollBars()
{
    const int lines = lineCount();
    const int page = visibleLines();
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(page);
    // The vertical range ends where the last page is full: 100 lines with 18 in view give 0..82.
    v->setRange(0, qMax(0, lines - page));
    // The longest line at the width of a "W": a report's columns line up in a fixed pitch.
    const int width = 2 * Margin + int(m_text.longestLine()) * fontMetrics().horizontalAdvance(QLatin1Char('W'));
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(viewport()->width());
    h->setSingleStep(fontMetrics().horizontalAdvance(QLatin1Char('W')));
    // The horizontal range is in pixels. For example, a 120-character longest line at 8 pixels per
    // 'W' is 968 pixels wide, so a 600-pixel viewport scrolls over 0..368.
    h->setRange(0, qMax(0, width - viewport()->width()));
}

void ReportTextView::layLine(QTextLayout& layout, qsizetype line) const
{
    // Lays out one report line as a single unwrapped line in the widget font, so cursorToX and
    // xToCursor work along the whole line.
    layout.setText(m_text.line(line));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid())
        l.setLineWidth(1e6);
    layout.endLayout();
}

void ReportTextView::paintEvent(QPaintEvent*)
{
    // Records that a first screen has been drawn, which lets loadPiece start reading the rest.
    m_painted = true;
    QPainter p(viewport());
    p.setFont(font());
    const qsizetype first = verticalScrollBar()->value();
    // Draws from the top line through the partly shown one below the last full line. An empty text
    // gives last = -1, so nothing is drawn.
    const qsizetype last = qMin<qsizetype>(lineCount() - 1, first + visibleLines());
    const qsizetype selStart = qMin(m_anchor, m_position);
    const qsizetype selEnd = qMax(m_anchor, m_position);
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const int x = Margin - horizontalScrollBar()->value();
    for (qsizetype line = first; line <= last; ++line) {
        QTextLayout layout;
        layLine(layout, line);
        const qsizetype start = m_text.lineStart(line);
        const qsizetype length = m_text.lineLength(line);
        QList<QTextLayout::FormatRange> selections;
        // A line takes part when the selection is non-empty and overlaps it or reaches its end,
        // clipped to the line's columns. For example, a selection 8..30 over a line starting at 10
        // with length 15 colours columns 0..15.
        if (selEnd > selStart && selStart <= start + length && selEnd > start) {
            QTextLayout::FormatRange r;
            r.start = int(qMax(selStart, start) - start);
            r.length = int(qMin(selEnd, start + length) - start) - r.start;
            r.format.setBackground(pal.brush(group, QPalette::Highlight));
            r.format.setForeground(pal.brush(group, QPalette::HighlightedText));
            // A selected line end shows as a little space, as a text box shows it.
            if (selEnd > start + length)
                r.format.setProperty(QTextFormat::FullWidthSelection, false);
            selections << r;
        }
        const QPointF at(x, lineY(line));
        p.setPen(pal.color(group, QPalette::Text));
        layout.draw(&p, at, selections);
        // When the selection runs past the line end, the line break shows as a highlighted box one
        // space wide after the last character.
        if (selEnd > start + length && selStart <= start + length && selEnd > selStart) {
            const qreal endX = x + layout.lineAt(0).cursorToX(int(length));
            p.fillRect(QRectF(endX, at.y(), fontMetrics().horizontalAdvance(QLatin1Char(' ')), lineHeight()),
                       pal.brush(group, QPalette::Highlight));
        }
        // The caret is drawn only while the view has focus; a position equal to start + length
        // puts it at the end of this line.
        if (hasFocus() && m_position >= start && m_position <= start + length)
            layout.drawCursor(&p, at, int(m_position - start));
    }
}

void ReportTextView::resizeEvent(QResizeEvent* event)
{
    // A new size changes visibleLines and the viewport width, and with them both scroll ranges.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportTextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // A font change alters the line height and the character widths, so the ranges and the drawing
    // are redone.
    if (event->type() == QEvent::FontChange) {
        updateScrollBars();
        viewport()->update();
    }
}

void ReportTextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus decides whether the caret is shown and whether the selection uses active or inactive
    // colours, so each focus change repaints.
    viewport()->update();
}

void ReportTextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

QRect ReportTextView::characterRect(qsizetype position, bool caret) const
{
    const qsizetype line = m_text.lineOf(position);
    QTextLayout layout;
    layLine(layout, line);
    // The column is clamped to the line, so a position at the line end gets a box one space wide
    // after the last character; with caret set, the box is one pixel wide.
    const int col = int(bound(0, position - m_text.lineStart(line), m_text.lineLength(line)));
    const QTextLine l = layout.lineAt(0);
    const qreal left = l.cursorToX(col);
    const qreal right = col < m_text.lineLength(line) ? l.cursorToX(col + 1) : left + fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int x = Margin - horizontalScrollBar()->value() + int(left);
    return QRect(x, lineY(line), caret ? 1 : qMax(1, int(right - left)), lineHeight());
}

int ReportTextView::offsetAt(const QPoint& point) const
{
    // Integer division truncates toward zero, so a point above the top margin would land in the
    // top row; the extra -1 moves it one row up. For example, y = 2 with 16-pixel lines gives -2 /
    // 16 = 0, and then value - 1. The row is then clamped to the known lines.
    const qsizetype line =
        bound(0, verticalScrollBar()->value() + (point.y() - Margin) / lineHeight() - (point.y() < Margin ? 1 : 0), lineCount() - 1);
    QTextLayout layout;
    layLine(layout, line);
    const int col = layout.lineAt(0).xToCursor(point.x() - Margin + horizontalScrollBar()->value());
    // The column is clamped to the line length, so a click beyond the line end lands at the end of
    // that line.
    return int(m_text.lineStart(line) + bound(0, col, m_text.lineLength(line)));
}

void ReportTextView::ensureVisible(qsizetype position)
{
    updateScrollBars();   // a find may have indexed past what was shown
    const qsizetype line = m_text.lineOf(position);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(int(line));
    else if (line >= v->value() + visibleLines())
        v->setValue(int(line - visibleLines() + 1));
    const QRect r = characterRect(position);
    QScrollBar* h = horizontalScrollBar();
    // Horizontally, the character's box is brought inside the margins by the number of pixels it
    // sticks out.
    if (r.left() < Margin)
        h->setValue(h->value() + r.left() - Margin);
    else if (r.right() > viewport()->width() - Margin)
        h->setValue(h->value() + r.right() - viewport()->width() + Margin);
}

void ReportTextView::ensureCursorVisible()
{
    ensureVisible(m_position);
}

void ReportTextView::notifyCursor(bool selectionMoved)
{
    // Every cursor change ends here. When a screen reader is active, it also gets a cursor event
    // and, for selection changes, the sorted ends of the selection.
    viewport()->update();
    Q_EMIT cursorPositionChanged();
    if (selectionMoved)
        Q_EMIT selectionChanged();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, int(m_position));
        QAccessible::updateAccessibility(&moved);
        if (selectionMoved) {
            QAccessibleTextSelectionEvent selected(this, int(qMin(m_anchor, m_position)), int(qMax(m_anchor, m_position)));
            QAccessible::updateAccessibility(&selected);
        }
    }
}

void ReportTextView::setTextCursor(const Cursor& cursor)
{
    const qsizetype count = characterCount();
    const qsizetype anchor = bound(0, cursor.anchor(), count);
    const qsizetype position = bound(0, cursor.position(), count);
    // The selection counts as moved when either the old or the new cursor has one; moving a bare
    // caret emits only cursorPositionChanged.
    const bool selectionMoved = (anchor != position) || (m_anchor != m_position);
    m_anchor = anchor;
    m_position = position;
    notifyCursor(selectionMoved);
}

void ReportTextView::select(qsizetype start, qsizetype length)
{
    // Puts the anchor at start and the caret at start + length, so a negative length selects
    // backwards; setTextCursor clamps both ends to the text.
    Cursor c(this, start, start);
    c.setPosition(start + length, Cursor::KeepAnchor);
    setTextCursor(c);
}

void ReportTextView::selectAll()
{
    // The whole file is read first, so the selection covers everything rather than only what has
    // been read so far.
    finishLoading();
    select(0, characterCount());
}

void ReportTextView::copy() const
{
    const Cursor c = textCursor();
    if (c.hasSelection())
        QGuiApplication::clipboard()->setText(c.selectedText());
}

void ReportTextView::moveTo(qsizetype position, bool keepAnchor)
{
    // Keyboard moves and drags go through here, so the caret is scrolled into view after every
    // move.
    Cursor c = textCursor();
    c.setPosition(position, keepAnchor ? Cursor::KeepAnchor : Cursor::MoveAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void ReportTextView::keyPressEvent(QKeyEvent* event)
{
    // Typed keys go to keyTyped receivers and never move the caret. The copy and select-all
    // shortcuts come next; the remaining keys move the caret, with Shift extending the selection.
    if (isTypedReportKey(event)) {
        bool handled = false;
        Q_EMIT keyTyped(event, &handled);
        // Read-only: a typed key changes nothing either way; one not taken goes on to the window.
        event->setAccepted(handled);
        return;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const qsizetype line = m_text.lineOf(m_position);
    const qsizetype column = m_position - m_text.lineStart(line);
    // Moves to the same column on another line, clamped to the known lines and to that line's
    // length. For example, going from column 12 onto a 5-character line lands at column 5.
    const auto toLine = [&](qsizetype target) {
        target = bound(0, target, lineCount() - 1);
        return m_text.lineStart(target) + qMin(column, m_text.lineLength(target));
    };
    switch (event->key()) {
    case Qt::Key_Left:
        moveTo(m_position - 1, shift);
        break;
    case Qt::Key_Right:
        moveTo(m_position + 1, shift);
        break;
    case Qt::Key_Up:
        moveTo(toLine(line - 1), shift);
        break;
    case Qt::Key_Down:
        moveTo(toLine(line + 1), shift);
        break;
    case Qt::Key_PageUp:
        // The view scrolls by a page first, and then the caret moves a page from its own line.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - visibleLines());
        moveTo(toLine(line - visibleLines()), shift);
        break;
    case Qt::Key_PageDown:
        // Paging down near the last known line tries to read another piece at once, so the page
        // has lines to land on.
        if (line + visibleLines() >= lineCount() && isLoading())
            loadPiece();
        verticalScrollBar()->setValue(verticalScrollBar()->value() + visibleLines());
        moveTo(toLine(line + visibleLines()), shift);
        break;
    case Qt::Key_Home:
        moveTo(ctrl ? 0 : m_text.lineStart(line), shift);
        break;
    case Qt::Key_End:
        // Ctrl+End must reach the true end, so the rest of the file is read first; Ctrl+Home needs
        // no reading, because offset 0 always exists.
        if (ctrl) {
            finishLoading();
            moveTo(characterCount(), shift);
        } else {
            moveTo(m_text.lineStart(line) + m_text.lineLength(line), shift);
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        break;
    }
}

void ReportTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A left press focuses the view, puts the caret under the pointer (extending with Shift) and
    // starts a drag that mouseMoveEvent follows. Other buttons go to the base class.
    setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    Cursor c = textCursor();
    c.setPosition(offsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier ? Cursor::KeepAnchor : Cursor::MoveAnchor);
    setTextCursor(c);
}

void ReportTextView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only while a left-button drag started by a press in this view is going on; the anchor
    // stays where the press put it.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    moveTo(offsetAt(event->position().toPoint()), true);
}

void ReportTextView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    // On platforms with a selection clipboard, releasing the left button with a selection also
    // puts its text there.
    if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection() && textCursor().hasSelection())
        QGuiApplication::clipboard()->setText(textCursor().selectedText(), QClipboard::Selection);
}

void ReportTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer, as a text box selects it.
    const qsizetype at = offsetAt(event->position().toPoint());
    const qsizetype line = m_text.lineOf(at);
    const QString text = m_text.line(line);
    const qsizetype lineStart = m_text.lineStart(line);
    qsizetype col = at - lineStart;
    // When the click lands just after a word, on a non-word character or past the line end, it
    // steps back one column so the word to the left is chosen. For example, in "abc def" a click
    // at column 3 steps back to 2 and selects "abc".
    if ((col >= text.size() || !isWordChar(text.at(col))) && col > 0 && isWordChar(text.at(col - 1)))
        --col;
    qsizetype from = col;
    qsizetype to = col;
    // On a non-word character with no word to its left, from and to stay equal, so the selection
    // is empty there; the signal still fires with that offset.
    if (col < text.size() && isWordChar(text.at(col))) {
        while (from > 0 && isWordChar(text.at(from - 1)))
            --from;
        while (to < text.size() && isWordChar(text.at(to)))
            ++to;
    }
    select(lineStart + from, to - from);
    m_dragging = false;
    Q_EMIT wordDoubleClicked(int(lineStart + from));
}

void ReportTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, [this] { copy(); });
    // Copy is enabled only when there is a selection; Select All reads the whole file before
    // selecting.
    copyAction->setEnabled(textCursor().hasSelection());
    menu.addAction(tr("Select &All"), this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}
