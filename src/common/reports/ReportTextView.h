#pragma once

#include "common/reports/ReportText.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>

class QTimer;
class QTextLayout;

// The read-only text of a report window over a report file of any size: the file is read once
// in pieces while the window is up (the scroll bar grows as it comes), and only the lines in view
// are decoded and laid out. It scrolls, pages, selects with the mouse and the keys, copies, and
// answers a screen reader through the accessibility text interface.
class ReportTextView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // A place in the text with the other end of a selection, as a text box's cursor has.
    class Cursor
    {
    public:
        enum MoveMode { MoveAnchor, KeepAnchor };
        explicit Cursor(const ReportTextView* view = nullptr, qsizetype anchor = 0, qsizetype position = 0)
            : m_view(view), m_anchor(anchor), m_position(position)
        {
        }
        int position() const { return int(m_position); }
        int anchor() const { return int(m_anchor); }
        int selectionStart() const { return int(qMin(m_anchor, m_position)); }
        int selectionEnd() const { return int(qMax(m_anchor, m_position)); }
        bool hasSelection() const { return m_anchor != m_position; }
        void setPosition(qsizetype position, MoveMode mode = MoveAnchor);
        QString selectedText() const;   // lines joined by '\n'

    private:
        const ReportTextView* m_view;
        qsizetype m_anchor;
        qsizetype m_position;
    };

    explicit ReportTextView(QWidget* parent = nullptr);
    ~ReportTextView() override;

    // Shows the file at `path` (or its writer's `kept` bytes, see ReportText::open) from its
    // start and reads the rest while the window is up; false (and an empty text) when it cannot
    // be read.
    bool open(const QString& path, std::shared_ptr<const ReportText::Feed> kept = {});
    bool isLoading() const { return !m_text.isLoaded(); }
    // As far as there is now: of a report still being written, what its writer has given so far.
    void finishLoading();
    // The writer of a report shown as it is written has given more: the new lines are taken in
    // and the scroll bars learn of them; the text is drawn again only while the lines in view
    // are still coming, and once at the end.
    void grow();
    bool isBeingWritten() const { return m_text.isBeingWritten(); }
    // Whether the text has been drawn since the window opened.
    bool hasPainted() const { return m_painted; }
    // An empty text again, its memory given back (a closed window's report).
    void clear();

    bool isReadOnly() const { return true; }
    QString toPlainText() const;   // the whole text
    int characterCount() const { return int(m_text.charCount()); }
    int lineCount() const { return int(m_text.lineCount()); }
    QString lineText(int line) const { return m_text.line(line); }
    int lineOf(int position) const { return int(m_text.lineOf(position)); }
    int lineStart(int line) const { return int(m_text.lineStart(line)); }
    QString text(int from, int to) const { return m_text.text(from, to); }

    Cursor textCursor() const { return Cursor(this, m_anchor, m_position); }
    void setTextCursor(const Cursor& cursor);
    void select(qsizetype start, qsizetype length);
    void selectAll();
    void copy() const;

    // The first place at or after `from` where `needle` stands, without regard to case, or -1;
    // it does not wait for the rest of the file to be shown.
    int find(const QString& needle, int from) { return int(m_text.find(needle, from)); }

    // In viewport coordinates.
    QRect cursorRect(const Cursor& cursor) const { return characterRect(cursor.position(), true); }
    QRect cursorRect() const { return cursorRect(textCursor()); }
    QRect characterRect(qsizetype position, bool caret = false) const;
    int offsetAt(const QPoint& viewportPoint) const;
    void ensureCursorVisible();
    void ensureVisible(qsizetype position);

Q_SIGNALS:
    // The double-clicked word starts at `position` (a character offset in the text).
    void wordDoubleClicked(int position);
    // A typed key; a receiver that sets `*handled` keeps it from the box.
    void keyTyped(QKeyEvent* event, bool* handled);
    void cursorPositionChanged();
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void loadPiece();
    void updateScrollBars();
    void moveTo(qsizetype position, bool keepAnchor);
    int visibleLines() const;
    int lineHeight() const;
    int lineY(qsizetype line) const;
    void layLine(QTextLayout& layout, qsizetype line) const;
    void notifyCursor(bool selectionMoved);

    ReportText m_text;
    QTimer* m_loader = nullptr;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_dragging = false;
    bool m_painted = false;
};

// A key that types a character (not a move, not a shortcut with Ctrl or Alt).
bool isTypedReportKey(const QKeyEvent* event);
