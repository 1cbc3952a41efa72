#pragma once

#include "knowledgebase/EditHistory.h"

#include <QList>
#include <QPlainTextEdit>
#include <QTextCharFormat>

#include <array>
#include <functional>

class QMimeData;
class QTextBlock;

// The article's body box. It holds a paragraph longer than a piece cut into pieces (see
// ArticlePieces), moves each cut to where its own wrap starts a line as the piece comes into view,
// and keeps the history of its edits in an EditHistory, in the article's positions: the
// document's own undo would put a cut back where it stood at another width. Its copies, its
// history and its accessible text leave the cuts out, and its typing and pasting never make one.
class ArticleBody final : public QPlainTextEdit
{
    Q_OBJECT

public:
    // `cuts` gives where the box holds a cut's mark, in order.
    ArticleBody(QWidget* parent, std::function<QList<int>()> cuts);

    // While the box is filled, its pieces stay where they were cut and no edit is history; once
    // whole, its text is where the history starts.
    void setFilling(bool filling);

    // Undo (Ctrl+Z) and Redo (see isRedo()), as the keys and the context menu give them.
    void undoStep();
    void redoStep();
    // The article as the box holds it, without its cuts (a paragraph mark for each line break).
    QString articleText() const;
    // Where the box's cuts stand, in order.
    QList<int> cutPositions() const;
    // Ctrl+Y, Ctrl+Shift+Z or the desktop's own Redo key.
    static bool isRedo(const QKeyEvent* event);

    // The format that tells a cut's mark from a paragraph break of the text. A format, unlike a
    // cursor, goes with the mark when text around it is edited.
    static bool isCut(const QTextBlock& after);
    static QTextCharFormat cutFormat();
    // Gives the paragraph marks at `marks`, from the `from`th on, a cut's format, inside one edit
    // (so nothing is laid out); `edit` ends where it stood.
    static void markAsCuts(QTextCursor& edit, const QList<int>& marks, qsizetype from = 0);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool cutAfter(int mark) const;
    void changed(int from, int removed, int added);
    void replay(bool undo);
    void rebuild(qsizetype caret);
    static void insertInPieces(QTextCursor& at, const QString& text);
    void alignShown();
    void cutLong(const QTextBlock& b);
    bool align(const QTextBlock& b, const QTextBlock& next);
    void moveCut(int from, int to, const QTextBlockFormat& format);
    bool eraseAcrossCut(const QKeyEvent* event);
    void typed(const std::function<void()>& edit);

    std::function<QList<int>()> m_cuts;
    EditHistory m_history;
    QList<int> m_cutAt;   // where the box's cuts stand, in order
    int m_count = 1;      // the box's characters, its closing paragraph mark included
    bool m_filling = false;
    bool m_quiet = false;   // an edit of the box's own, none of the user's
    size_t m_edits = 0;      // changes of the text but the box's own moves of its cuts, counted
    size_t m_recorded = 0;   // changes of the article, counted
    std::array<size_t, 5> m_aligned{};   // the view the cuts were last aligned for (see alignShown)
};
