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
// Every edit, however it comes (a key, a paste, a drop, a middle click, an input method), is one
// change of the article, read from the document's own change: the article is what a plain text
// box holding it whole would hold after the same edit. A paste is cut into pieces as it goes in.
class ArticleBody final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ArticleBody(QWidget* parent);

    // While the box is filled, its pieces stay where they were cut and no edit is history; once
    // whole, its text is where the history starts.
    void setFilling(bool filling);
    // The box holds `shown` (as ArticlePieces::piecesOf gives it), or `shown` follows what it
    // holds; `cuts` are the box's positions of the marks added.
    void fillWith(const QString& shown, const QList<int>& cuts);
    void appendPieces(const QString& shown, const QList<int>& cuts);
    // The article as the box holds it, without its cuts (a paragraph mark for each line break).
    QString articleText() const;
    // Where the box's cuts stand, in order.
    QList<int> cutPositions() const;
    // Ctrl+Y, Ctrl+Shift+Z or the desktop's own Redo key.
    static bool isRedo(const QKeyEvent* event);

    // The format that tells a cut's mark from a paragraph break of the text. A format, unlike a
    // cursor, goes with the mark when text around it is edited.
    static bool isCut(const QTextBlock& after);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    static QTextCharFormat cutFormat();
    // Gives the paragraph marks at `marks` a cut's format, inside one edit (so nothing is laid
    // out); `edit` ends where it stood.
    static void markAsCuts(QTextCursor& edit, const QList<int>& marks);
    // Where the document holds a cut's mark, read from it: what m_cutAt must be.
    QList<int> marksInBox() const;
    bool cutAfter(int mark) const;
    void changed(int from, int removed, int added);
    void replay(bool undo);
    void rebuild(qsizetype caret);
    void insertInPieces(QTextCursor& at, const QString& text);
    void alignShown();
    void cutLong(const QTextBlock& b);
    bool align(const QTextBlock& b, const QTextBlock& next);
    void moveCut(int from, int to, const QTextBlockFormat& format);
    void stepOverCut(const QKeyEvent* event);
    void typed(const std::function<void()>& edit);

    EditHistory m_history;
    QList<int> m_cutAt;   // where the box's cuts stand, in order: the one list of them
    int m_count = 1;      // the box's characters, its closing paragraph mark included
    bool m_filling = false;
    bool m_quiet = false;   // an edit of the box's own, none of the user's
    size_t m_edits = 0;      // changes of the text but the box's own moves of its cuts, counted
    std::array<size_t, 5> m_aligned{};   // the view the cuts were last aligned for (see alignShown)
};
