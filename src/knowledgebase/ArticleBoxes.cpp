#include "knowledgebase/ArticleBoxes.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

QTextDocument* documentOf(QObject* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->document();
    return static_cast<QTextEdit*>(box)->document();
}

// Takes the blanks, and only blanks, off either end of the box's text (line breaks inside stay),
// in place: the rest keeps its marks and is not laid out again.
void trimBlanks(QObject* box)
{
    QTextDocument* doc = documentOf(box);
    const int length = doc->characterCount() - 1;   // without the closing paragraph mark
    int from = 0;
    while (from < length && doc->characterAt(from) == u' ')
        ++from;
    int to = length;
    while (to > from && doc->characterAt(to - 1) == u' ')
        --to;
    if (from == 0 && to == length)
        return;
    const QSignalBlocker quiet(box);
    QTextCursor cut(doc);
    cut.beginEditBlock();
    cut.setPosition(to);
    cut.setPosition(length, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.setPosition(0);
    cut.setPosition(from, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
}

// Whether the document's raw text (a paragraph mark for each line break) is `text`, whose line
// breaks may be CR LF, LF or CR.
bool holds(const QString& raw, const QString& text)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < raw.size() && j < text.size()) {
        const QChar r = raw.at(i++);
        const QChar t = text.at(j++);
        if (r != QChar::ParagraphSeparator) {
            if (r != t)
                return false;
        } else if (t == u'\r') {
            if (j < text.size() && text.at(j) == u'\n')
                ++j;
        } else if (t != u'\n' && t != QChar::ParagraphSeparator) {
            return false;
        }
    }
    return i == raw.size() && j == text.size();
}

// The longest piece of a paragraph the body box lays out, and how far back from there a blank is
// looked for to cut after.
constexpr qsizetype PieceLength = 4096;
constexpr qsizetype BlankReach = 512;

// A body longer than this is shown from its start and filled in over later turns of the event
// loop, a slice at a time, so that no turn takes long enough for the user to notice.
constexpr qsizetype FirstPart = 1 << 16;
constexpr qsizetype Slice = 1 << 16;
constexpr qint64 TurnMs = 15;
constexpr qsizetype MarksPerSlice = 250;
constexpr qsizetype SearchSlice = 1 << 18;
// The bytes of the body read at a time: a few milliseconds' read from a cold disk.
constexpr qint64 ReadSlice = 1 << 18;

// Whether the slice that follows `length` characters of the box is likely to take the document
// past a power of two of them. Its text then moves to a block twice as large: a copy of megabytes
// into memory not touched before, slow on some machines, which had better start a turn of its own.
bool growsText(qsizetype length)
{
    return length > Slice && qNextPowerOfTwo(quint64(length)) <= quint64(length + 2 * Slice);
}

// The character format property that tells a cut's mark from a paragraph break of the text. A
// format, unlike a cursor, goes with the mark when text around it is edited.
constexpr int CutMark = QTextFormat::UserProperty + 0x4b42;

bool isCut(const QTextBlock& after)
{
    return after.charFormat().boolProperty(CutMark);
}

QTextCharFormat cutFormat()
{
    QTextCharFormat cut;
    cut.setProperty(CutMark, true);
    return cut;
}

// Gives the paragraph marks at `marks`, from the `from`th on, a cut's format, inside one edit
// (so nothing is laid out); `edit` ends where it stood.
void markAsCuts(QTextCursor& edit, const QList<int>& marks, qsizetype from = 0)
{
    const QTextCursor stood = edit;
    const QTextCharFormat cut = cutFormat();
    edit.beginEditBlock();
    for (qsizetype i = from; i < marks.size(); ++i) {
        edit.setPosition(marks.at(i));
        edit.setPosition(marks.at(i) + 1, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(cut);
    }
    edit.endEditBlock();
    edit = stood;
}

// Appends to `shown` the text as the box holds it (one paragraph mark for each CR LF, LF or CR),
// with a mark added in every paragraph longer than a piece, from where `at` stands (the start of the
// piece being cut, and the end of its paragraph, -1 until found) until at least `count` characters
// were appended or the text ends; `cuts` gets the box's positions of the added marks, `shown`
// standing at `boxAt` in the box. A text still being read (`whole` false) is cut as far as its
// pieces are known: the rest waits for more. A stretch at a time: a character at a time, a body
// of megabytes takes most of the time the user may wait.
void piecesOf(const QString& text, bool whole, ArticleBoxes::Cutting& at, qsizetype count, QString& shown, QList<int>& cuts,
              qsizetype boxAt)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator; };
    const qsizetype stop = shown.size() + count;
    while (!at.done && shown.size() < stop) {
        if (at.end < 0) {
            qsizetype end = std::max(at.piece, at.scanned);
            while (end < n && !isBreak(p[end]))
                ++end;
            at.scanned = end;
            if (end < n || whole)
                at.end = end;
        }
        // Where the paragraph's text is known to go on to.
        const qsizetype known = at.end < 0 ? n : at.end;
        // A piece is cut before the character that would make it longer than a piece (never
        // inside a surrogate pair), after the last blank within reach when there is one.
        qsizetype next = at.piece + PieceLength;
        while (next < known && p[next].isLowSurrogate())
            ++next;
        if (next < known) {
            qsizetype cut = next;
            for (qsizetype b = next - 1; b >= next - BlankReach; --b) {
                if (p[b] == u' ') {
                    cut = b + 1;
                    break;
                }
            }
            shown.append(QStringView(p + at.piece, cut - at.piece));
            cuts.append(int(boxAt + shown.size()));
            shown.append(QChar::ParagraphSeparator);
            at.piece = cut;
            continue;
        }
        // The paragraph's end not read yet, or a CR whose LF may follow.
        if (at.end < 0 || (!whole && p[at.end] == u'\r' && at.end + 1 == n))
            break;
        shown.append(QStringView(p + at.piece, at.end - at.piece));
        if (at.end >= n) {
            at.done = true;
            break;
        }
        shown.append(QChar::ParagraphSeparator);
        at.piece = at.end + (p[at.end] == u'\r' && at.end + 1 < n && p[at.end + 1] == u'\n' ? 2 : 1);
        at.end = -1;
    }
}

// The box's raw text without the marks at `cuts` (in order).
QString withoutCuts(QString raw, const QList<int>& cuts)
{
    if (cuts.isEmpty())
        return raw;
    QString text;
    text.reserve(raw.size() - cuts.size());
    qsizetype from = 0;
    for (int at : cuts) {
        text.append(QStringView(raw).mid(from, at - from));
        from = at + 1;
    }
    text.append(QStringView(raw).mid(from));
    return text;
}

// The body box. It keeps the history of its edits itself, in the article's positions, since it
// moves its cuts as it is laid out: the document's own undo would put a cut back where it stood
// at another width. Its copies leave the cuts out, and its typing and pasting never make one: a
// mark typed beside a cut takes the cut's format with the others.
class ArticleBody final : public QPlainTextEdit
{
public:
    ArticleBody(QWidget* parent, std::function<QList<int>()> cuts)
        : QPlainTextEdit(parent)
        , m_cuts(std::move(cuts))
    {
        document()->setUndoRedoEnabled(false);
        connect(document(), &QTextDocument::contentsChange, this,
                [this](int from, int removed, int added) { changed(from, removed, added); });
    }

    // While the box is filled, its pieces stay where they were cut and no edit is history; once
    // whole, its text is where the history starts.
    void setFilling(bool filling)
    {
        m_filling = filling;
        if (filling)
            return;
        m_steps.clear();
        m_done = 0;
        m_mergeable = false;
        m_cutAt = m_cuts();
        m_count = document()->characterCount();
        m_text = articleText();
        ++m_edits;
        viewport()->update();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool undo = event->matches(QKeySequence::Undo);
        if ((undo || event->matches(QKeySequence::Redo)) && !isReadOnly()) {
            replay(undo);
            return;
        }
        if (eraseAcrossCut(event))
            return;
        const int before = textCursor().position();
        const int length = document()->characterCount();
        const size_t recorded = m_recorded;
        typed([&] { QPlainTextEdit::keyPressEvent(event); });
        // A key that only stepped over a cut's mark, or only erased one (Ctrl+Backspace at a
        // piece's start), goes on: the article has no character there.
        const int now = textCursor().position();
        const bool erased = document()->characterCount() != length;
        if ((erased && m_recorded == recorded && !m_filling)
            || (!erased && std::abs(now - before) == 1 && cutAfter(std::min(now, before))))
            QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        typed([&] { QPlainTextEdit::inputMethodEvent(event); });
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        typed([&] { QPlainTextEdit::insertFromMimeData(source); });
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu(event->pos());
        for (QAction* a : menu->actions()) {
            const bool undo = a->objectName() == QLatin1String("edit-undo");
            if (!undo && a->objectName() != QLatin1String("edit-redo"))
                continue;
            a->disconnect();
            a->setEnabled(!isReadOnly() && (undo ? m_done > 0 : m_done < m_steps.size()));
            connect(a, &QAction::triggered, this, [this, undo] { replay(undo); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    // The cuts in view are put where the box's own wrap starts a line before they are painted:
    // what a person sees is the paragraph whole, at any width and after any edit.
    void paintEvent(QPaintEvent* event) override
    {
        alignShown();
        QPlainTextEdit::paintEvent(event);
    }

    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor selected = textCursor();
        const int from = selected.selectionStart();
        const int to = selected.selectionEnd();
        QList<int> inside;
        for (int at : m_cuts()) {
            if (at >= from && at < to)
                inside.append(at - from);
        }
        if (inside.isEmpty())
            return QPlainTextEdit::createMimeDataFromSelection();
        // As a copy gives plain text: a line break for each paragraph or line mark, a blank
        // for a no-break space.
        QString text = withoutCuts(document()->toRawText().mid(from, to - from), inside);
        for (QChar& c : text) {
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u'\n';
            else if (c == QChar::Nbsp)
                c = u' ';
        }
        auto* data = new QMimeData;
        data->setText(text);
        return data;
    }

private:
    // One step of the history: at `at` of the article, `removed` gave way to `inserted`.
    struct Step
    {
        qsizetype at = 0;
        QString removed;
        QString inserted;
    };

    QString articleText() const
    {
        return withoutCuts(document()->toRawText(), m_cuts());
    }

    bool cutAfter(int mark) const
    {
        const QTextBlock after = document()->findBlock(mark + 1);
        return after.position() == mark + 1 && isCut(after);
    }

    // Follows a change of the box's text: where its cuts now stand and, for an edit of the user's,
    // what it changed in the article (a cut moved changes nothing there). Read from the change's
    // own range, so that a key in an article of megabytes copies none of it; where that range does
    // not account for the change, the whole text is compared.
    void changed(int from, int removed, int added)
    {
        if (m_filling)
            return;
        const int count = document()->characterCount();
        // A change of the whole text is told with the closing paragraph mark, which stays.
        const int removedEnd = std::min(from + removed, m_count - 1);
        const int addedEnd = std::min(from + added, count - 1);
        m_count = count;
        const auto first = std::lower_bound(m_cutAt.begin(), m_cutAt.end(), from);
        const auto last = std::lower_bound(first, m_cutAt.end(), removedEnd);
        const qsizetype before = first - m_cutAt.begin();
        const qsizetype cutsGone = last - first;
        for (auto i = last; i != m_cutAt.end(); ++i)
            *i += addedEnd - removedEnd;
        m_cutAt.remove(before, cutsGone);
        QList<int> inside;   // from the range's start
        for (QTextBlock b = document()->findBlock(from); b.isValid() && b.next().isValid(); b = b.next()) {
            const int mark = b.position() + b.length() - 1;
            if (mark >= addedEnd)
                break;
            if (mark >= from && isCut(b.next())) {
                m_cutAt.insert(before + inside.size(), mark);
                inside.append(mark - from);
            }
        }
        if (m_quiet)
            return;
        ++m_edits;
        QTextCursor range(document());
        range.setPosition(from);
        range.setPosition(addedEnd, QTextCursor::KeepAnchor);
        const QString now = withoutCuts(range.selectedText(), inside);
        const qsizetype at = from - before;
        const qsizetype gone = removedEnd - from - cutsGone;
        if (gone < 0 || at + gone > m_text.size() || m_text.size() - gone + now.size() != count - 1 - m_cutAt.size()) {
            recordWhole();
            return;
        }
        std::optional<Step> step = difference(at, QStringView(m_text).mid(at, gone), now);
        if (!step)
            return;   // a format changed, not the text
        m_text.replace(at, gone, now);
        remember(std::move(*step));
    }

    void recordWhole()
    {
        m_cutAt = m_cuts();
        QString now = articleText();
        std::optional<Step> step = difference(0, m_text, now);
        m_text = std::move(now);
        if (step)
            remember(std::move(*step));
    }

    // The step that makes `was`, at `at` of the article, `now`, their common ends left out; none
    // when they are the same.
    static std::optional<Step> difference(qsizetype at, QStringView was, QStringView now)
    {
        const qsizetype common = std::min(now.size(), was.size());
        const qsizetype prefix = std::mismatch(now.cbegin(), now.cbegin() + common, was.cbegin()).first - now.cbegin();
        qsizetype suffix = 0;
        while (suffix < common - prefix && now.at(now.size() - 1 - suffix) == was.at(was.size() - 1 - suffix))
            ++suffix;
        if (prefix == common && now.size() == was.size())
            return std::nullopt;
        return Step{at + prefix, was.mid(prefix, was.size() - suffix - prefix).toString(),
                    now.mid(prefix, now.size() - suffix - prefix).toString()};
    }

    void remember(Step step)
    {
        ++m_recorded;
        m_steps.resize(m_done);
        if (!(m_mergeable && m_done > 0 && merge(m_steps.back(), step))) {
            m_steps.push_back(std::move(step));
            ++m_done;
        }
        m_mergeable = true;
    }

    // Typing on, and Backspace or Delete again, make one step, as the document's own history has it.
    static bool merge(Step& last, const Step& s)
    {
        if (s.removed.isEmpty() && !last.inserted.isEmpty() && s.at == last.at + last.inserted.size()) {
            last.inserted += s.inserted;
            return true;
        }
        if (!s.inserted.isEmpty() || !last.inserted.isEmpty())
            return false;
        if (s.at == last.at) {
            last.removed += s.removed;
            return true;
        }
        if (s.at + s.removed.size() == last.at) {
            last.removed.prepend(s.removed);
            last.at = s.at;
            return true;
        }
        return false;
    }

    // Undoes the last step, or does again the one undone last; the cursor ends after its text.
    void replay(bool undo)
    {
        if (undo ? m_done == 0 : m_done == m_steps.size())
            return;
        const Step& s = undo ? m_steps.at(--m_done) : m_steps.at(m_done++);
        const QString& gone = undo ? s.inserted : s.removed;
        const QString& back = undo ? s.removed : s.inserted;
        m_mergeable = false;
        const QList<int> cuts = m_cutAt;
        const auto boxAt = [&cuts](qsizetype at, bool afterCut) {
            int i = 0;
            while (i < cuts.size() && (cuts.at(i) - i < at || (afterCut && cuts.at(i) - i == at)))
                ++i;
            return int(at + i);
        };
        QTextCursor edit(document());
        {
            const QScopedValueRollback<bool> quiet(m_quiet, true);
            const int end = boxAt(s.at + gone.size(), false);
            edit.beginEditBlock();
            edit.setPosition(end);
            edit.setPosition(gone.isEmpty() ? end : boxAt(s.at, true), QTextCursor::KeepAnchor);
            edit.removeSelectedText();
            insertInPieces(edit, back);
            edit.endEditBlock();
        }
        m_text.replace(s.at, gone.size(), back);
        ++m_edits;
        setTextCursor(edit);
        ensureCursorVisible();
    }

    // Inserts article text at `at`, a paragraph longer than a piece cut into pieces.
    static void insertInPieces(QTextCursor& at, const QString& text)
    {
        ArticleBoxes::Cutting cutting;
        QString shown;
        QList<int> cuts;
        piecesOf(text, true, cutting, text.size() + 1, shown, cuts, at.position());
        at.insertText(shown, QTextCharFormat());
        markAsCuts(at, cuts);
    }

    void alignShown()
    {
        if (m_filling || m_quiet)
            return;
        // Once for each view of each text: a cut that the box's layout and the line measured
        // for it disagree on is not moved to and fro at every paint.
        const std::array<size_t, 5> view{m_edits, size_t(viewport()->width()), size_t(viewport()->height()),
                                         size_t(verticalScrollBar()->value()), qHash(document()->defaultFont().key())};
        if (view == m_aligned)
            return;
        m_aligned = view;
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        const QSignalBlocker silent(this);
        // From the piece before the first in view: its cut decides where the first line shown starts.
        QTextBlock b = firstVisibleBlock();
        if (b.previous().isValid() && isCut(b))
            b = b.previous();
        qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
        // Each move aligns a cut or takes a piece apart; the bound only guards against a loop.
        int tries = 0;   // of the piece at hand
        for (int moves = 0; b.isValid() && top <= viewport()->height() && moves < 256;) {
            if (b.length() > 2 * PieceLength) {
                cutLong(b);   // before it is laid out whole
                ++moves;
                continue;
            }
            const QRectF shape = blockBoundingRect(b);
            const QTextBlock next = b.next();
            if (next.isValid() && isCut(next) && ++tries <= 4 && align(b, next)) {
                ++moves;
                continue;
            }
            tries = 0;
            top += shape.height();
            b = next;
        }
    }

    // A piece grown past twice a piece's length is cut about a piece from its start.
    void cutLong(const QTextBlock& b)
    {
        const QString text = b.text();
        ArticleBoxes::Cutting cutting;
        QString shown;
        QList<int> cuts;
        piecesOf(text, true, cutting, PieceLength + 1, shown, cuts, b.position());
        if (cuts.isEmpty())
            return;
        moveCut(-1, cuts.first(), QTextBlockFormat());
    }

    // Moves the cut that starts `next` to the start of the line that the text after `b`'s last
    // line would begin, laid out as `b` is: true when it moved (or went, the piece taken up whole).
    bool align(const QTextBlock& b, const QTextBlock& next)
    {
        const int mark = next.position() - 1;
        const QString after = next.text();
        if (after.isEmpty()) {
            moveCut(mark, -1, QTextBlockFormat());   // an emptied piece: no line of its own
            return true;
        }
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            return false;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const int lastStart = last.textStart();
        const QString piece = b.text();
        QList<QTextLayout::FormatRange> formats;
        for (QTextLayout::FormatRange r : b.textFormats()) {
            const int end = r.start + r.length;
            if (end <= lastStart)
                continue;
            r.start = std::max(r.start, lastStart) - lastStart;
            r.length = end - lastStart - r.start;
            formats.append(r);
        }
        const int head = int(piece.size()) - lastStart;
        for (QTextLayout::FormatRange r : next.textFormats()) {
            r.start += head;
            formats.append(r);
        }
        int fits = 0;
        for (qsizetype take = 256;; take *= 4) {
            const QString text = piece.mid(lastStart) + after.left(take);
            QTextLayout probe(text, document()->defaultFont());
            probe.setTextOption(document()->defaultTextOption());
            probe.setFormats(formats);
            probe.beginLayout();
            QTextLine line = probe.createLine();
            line.setLineWidth(last.width());
            probe.endLayout();
            fits = line.textLength();
            if (fits < text.size() || take >= after.size())
                break;
        }
        if (fits == head)
            return false;
        if (fits - head >= after.size()) {
            moveCut(mark, -1, QTextBlockFormat());   // the next piece fits on the line: no cut
            return true;
        }
        moveCut(mark, mark + fits - head, next.blockFormat());
        return true;
    }

    // Takes out the cut's mark at `from` (none when -1) and sets one at `to` (none when -1), as
    // the box then holds it.
    void moveCut(int from, int to, const QTextBlockFormat& format)
    {
        QTextCursor edit(document());
        edit.beginEditBlock();
        if (from >= 0) {
            edit.setPosition(from);
            edit.setPosition(from + 1, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (to >= 0) {
            edit.setPosition(to);
            edit.insertBlock(format, cutFormat());
        }
        edit.endEditBlock();
    }

    // Backspace at the start of a piece, or Delete at its end, erases the article's character
    // on the far side of the cut, as it would were the paragraph whole: the cut is the box's own,
    // not the user's to erase.
    bool eraseAcrossCut(const QKeyEvent* event)
    {
        const bool back = event->key() == Qt::Key_Backspace;
        if ((!back && event->key() != Qt::Key_Delete) || (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
            || isReadOnly())
            return false;
        QTextCursor at = textCursor();
        if (at.hasSelection())
            return false;
        const QTextBlock block = at.block();
        const QTextBlock after = back ? block : block.next();
        const bool onCut = back ? at.atBlockStart() : at.atBlockEnd();
        if (!onCut || !after.isValid() || !isCut(after))
            return false;
        // Past the mark, then one character (a surrogate pair whole) further.
        at.setPosition(back ? after.position() - 1 : after.position());
        at.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (!at.hasSelection())
            return false;
        at.removeSelectedText();
        setTextCursor(at);
        return true;
    }

    // Runs an edit of the user's. Typed where the format is a cut's (at the start of an emptied
    // piece, or over a selection that ends after a cut), its marks lose that format in the same
    // undo step.
    void typed(const std::function<void()>& edit)
    {
        const QTextCursor before = textCursor();
        if (!before.charFormat().boolProperty(CutMark)) {
            edit();
            return;
        }
        QTextDocument* doc = document();
        const int start = before.selectionStart();
        const int kept = doc->characterCount() - (before.selectionEnd() - start);
        QTextCursor step(doc);
        step.beginEditBlock();
        edit();
        const int end = textCursor().position();
        if (end > start && end - start == doc->characterCount() - kept) {
            QTextCharFormat plain;
            plain.setProperty(CutMark, false);
            for (QTextBlock b = doc->findBlock(start).next(); b.isValid() && b.position() <= end; b = b.next()) {
                if (!isCut(b))
                    continue;
                step.setPosition(b.position() - 1);
                step.setPosition(b.position(), QTextCursor::KeepAnchor);
                step.mergeCharFormat(plain);
            }
        }
        step.endEditBlock();
    }

    std::function<QList<int>()> m_cuts;
    // The article as the history last saw it, its steps, and how many of them are done.
    QString m_text;
    QList<int> m_cutAt;   // where the box's cuts stand, in order
    int m_count = 1;      // the box's characters, its closing paragraph mark included
    std::vector<Step> m_steps;
    size_t m_done = 0;
    bool m_mergeable = false;
    bool m_filling = false;
    bool m_quiet = false;   // an edit of the box's own, none of the user's
    size_t m_edits = 0;      // changes of the text but the box's own moves of its cuts, counted
    size_t m_recorded = 0;   // changes of the article, counted
    std::array<size_t, 5> m_aligned{};   // the view the cuts were last aligned for (see alignShown)
};

} // namespace

ArticleBoxes::ArticleBoxes(QWidget* content)
    : QObject(content)
{
    Text1 = new QTextEdit(content);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Subject"));
    Text1->setAcceptRichText(false);
    Text1->setLineWrapMode(QTextEdit::NoWrap);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    Text1->setMinimumWidth(px(7695));
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() + 2 * Text1->frameWidth()
                          + 2 * int(Text1->document()->documentMargin()) + 2);
    // Alt+S is the window's Save.
    grid = new QGridLayout;
    grid->addWidget(Widgets::namedLabel(content, "lblSubject", QStringLiteral("S&ubject"), Text1), 0, 0);
    grid->addWidget(Text1, 0, 1);

    Combo1 = new QComboBox(content);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("Select a category"));
    Combo1->setAccessibleName(QStringLiteral("Category"));
    // Editable, so that a stored category that is no longer in the list still shows; read-only,
    // since a category is chosen, never typed.
    Combo1->setEditable(true);
    Combo1->lineEdit()->setReadOnly(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(px(4000));
    grid->addWidget(Widgets::namedLabel(content, "lblCategory", QStringLiteral("&Category"), Combo1), 1, 0);
    grid->addWidget(Combo1, 1, 1, Qt::AlignLeft);

    Text2 = new ArticleBody(content, [this] { return cuts(); });
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("Knowledge Base"));
    Text2->setTabChangesFocus(true);
    Text2->setMinimumSize(px(7695), px(4455));
    grid->addWidget(Widgets::namedLabel(content, "lblKnowledge", QStringLiteral("&Knowledge Base"), Text2), 2, 0, Qt::AlignTop);
    grid->addWidget(Text2, 2, 1);
    grid->setRowStretch(2, 1);

    for (QObject* o : {static_cast<QObject*>(Text1), static_cast<QObject*>(Text2), static_cast<QObject*>(Combo1),
                       static_cast<QObject*>(Combo1->lineEdit())})
        o->installEventFilter(this);
    connect(Text1, &QTextEdit::textChanged, this, &ArticleBoxes::edited);
    connect(Text2, &QPlainTextEdit::textChanged, this, &ArticleBoxes::edited);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &ArticleBoxes::edited);
    connect(Combo1, &QComboBox::activated, this, &ArticleBoxes::edited);

    m_filler = new QTimer(this);
    m_filler->setInterval(0);
    connect(m_filler, &QTimer::timeout, this, &ArticleBoxes::fillMore);
}

ArticleBoxes::~ArticleBoxes() = default;

void ArticleBoxes::setCategories(const QStringList& names)
{
    const QSignalBlocker quiet(Combo1);
    const QString shown = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(Articles::sortedForList(names));
    // The entry shown is the one chosen, or none: Down then picks the first category, not the
    // second.
    Combo1->setCurrentIndex(Combo1->findText(shown, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    Combo1->setEditText(shown);
}

void ArticleBoxes::show(const QString& subject, const QString& category, QString body, std::unique_ptr<TextSlices> rest)
{
    const QSignalBlocker a(Text1);
    const QSignalBlocker b(Text2);
    const QSignalBlocker c(Combo1);
    Text1->setPlainText(subject);
    const int index = Combo1->findText(category, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    Combo1->setCurrentIndex(index);
    Combo1->setEditText(category);
    m_shownBody = std::move(body);
    m_rest = std::move(rest);
    m_unreadable = false;
    m_lineBreak = QStringLiteral("\n");
    noteLineBreaks(0);
    if (filling()) {
        m_filler->stop();
        Text2->setReadOnly(m_fill.readOnly);
    }
    m_typedMeanwhile.clear();
    m_fill = {};
    m_fill.active = true;
    QString first;
    piecesOf(m_shownBody, !m_rest, m_fill.cutting, FirstPart, first, m_fill.cuts, 0);
    // Nothing of what is filled in or marked here is a step for Undo to take back, and no edit
    // is taken until the body is whole.
    static_cast<ArticleBody*>(Text2)->setFilling(true);
    Text2->setPlainText(first);
    markCuts();
    if (m_fill.cutting.done) {
        m_fill = {};
        static_cast<ArticleBody*>(Text2)->setFilling(false);
        return;
    }
    m_fill.readOnly = Text2->isReadOnly();
    Text2->setReadOnly(true);
    m_filler->start();
}

void ArticleBoxes::markCuts()
{
    if (m_fill.cutsMarked >= m_fill.cuts.size())
        return;
    QTextCursor edit(Text2->document());
    markAsCuts(edit, m_fill.cuts, m_fill.cutsMarked);
    m_fill.cutsMarked = m_fill.cuts.size();
}

void ArticleBoxes::noteLineBreaks(qsizetype from)
{
    if (m_lineBreak != QLatin1String("\r\n") && QStringView(m_shownBody).sliced(std::max<qsizetype>(from - 1, 0)).contains(u"\r\n"))
        m_lineBreak = QStringLiteral("\r\n");
}

bool ArticleBoxes::readSlice()
{
    const qsizetype from = m_shownBody.size();
    try {
        m_rest->readInto(m_shownBody, ReadSlice);
    } catch (const VbError& e) {
        m_rest.reset();
        m_unreadable = true;
        m_filler->stop();
        Q_EMIT unreadable(e.reason());
        return false;
    }
    noteLineBreaks(from);
    if (m_rest->atEnd())
        m_rest.reset();   // and with it the read it held
    return true;
}

bool ArticleBoxes::readWhole()
{
    while (m_rest) {
        if (!readSlice())
            return false;
    }
    return !m_unreadable;
}

void ArticleBoxes::fillMore()
{
    QElapsedTimer turn;
    turn.start();
    // The rest of the body is read before any more of it is filled in: the read it holds keeps
    // the other computers' writes waiting.
    while (m_rest && turn.elapsed() < TurnMs) {
        if (!readSlice())
            return;
    }
    QTextDocument* doc = Text2->document();
    const QSignalBlocker quiet(Text2);
    bool first = true;
    while (!m_rest && !m_fill.cutting.done && turn.elapsed() < TurnMs) {
        const qsizetype boxAt = doc->characterCount() - 1;
        if (!first && growsText(boxAt))
            break;
        first = false;
        const qsizetype cutsBefore = m_fill.cuts.size();
        QString slice;
        piecesOf(m_shownBody, true, m_fill.cutting, Slice, slice, m_fill.cuts, boxAt);
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        // A format of its own: the text before may end in a cut's mark.
        end.insertText(slice, QTextCharFormat());
        markCuts();
        if (!m_fill.term.isEmpty())
            m_fill.search.append(slice, QList<int>(m_fill.cuts.begin() + cutsBefore, m_fill.cuts.end()), boxAt);
    }
    // The term is looked for where the text is in the box, and marked there.
    if (!m_fill.term.isEmpty()) {
        const qsizetype whole = m_fill.search.text.size();
        const qsizetype ready = m_fill.cutting.done ? whole : std::max<qsizetype>(0, whole - m_fill.term.size() + 1);
        while (m_fill.searchedTo < ready && turn.elapsed() < TurnMs)
            m_fill.search.find(m_fill.term, m_fill.searchedTo, std::min(ready, m_fill.searchedTo + SearchSlice), m_fill.marks);
        while (!m_fill.marks.isEmpty() && turn.elapsed() < TurnMs) {
            const qsizetype n = std::min(m_fill.marks.size(), MarksPerSlice);
            mark(Text2, doc, m_fill.marks.first(n));
            m_fill.marks.remove(0, n);
        }
        if (m_fill.searchedTo < whole || !m_fill.marks.isEmpty())
            return;
    }
    if (!m_fill.cutting.done)
        return;
    m_filler->stop();
    Text2->setReadOnly(m_fill.readOnly);
    m_fill = {};
    static_cast<ArticleBody*>(Text2)->setFilling(false);
    // What was typed meanwhile, in order, now that the box takes it.
    for (std::unique_ptr<QEvent>& typed : m_typedMeanwhile)
        QCoreApplication::postEvent(Text2, typed.release());
    m_typedMeanwhile.clear();
}

QList<int> ArticleBoxes::cuts() const
{
    QList<int> at;
    const QTextDocument* doc = Text2->document();
    for (QTextBlock b = doc->firstBlock().next(); b.isValid(); b = b.next()) {
        if (isCut(b))
            at.append(b.position() - 1);
    }
    return at;
}

QString ArticleBoxes::subject() const
{
    return Text1->toPlainText();
}

QString ArticleBoxes::category() const
{
    return Combo1->currentText();
}

QString ArticleBoxes::body()
{
    if (!readWhole())
        return QString();
    if (filling())
        return m_shownBody;   // nothing can have been edited yet
    QString text = withoutCuts(Text2->document()->toRawText(), cuts());
    if (holds(text, m_shownBody))
        return m_shownBody;
    // A line break typed with Shift is a line break all the same.
    for (QChar& c : text) {
        if (c == QChar::LineSeparator)
            c = QChar::ParagraphSeparator;
    }
    return text.replace(QChar::ParagraphSeparator, m_lineBreak);
}

bool ArticleBoxes::complete(bool shortCategory)
{
    if (!readWhole())
        return false;
    QString text, title;
    QWidget* box = nullptr;
    switch (Articles::missingField(subject(), category(), body())) {
    case Articles::Missing::Nothing:
        return true;
    case Articles::Missing::Subject:
        text = QStringLiteral("You must enter a subject in order to save this Knowledge Base article.");
        title = QStringLiteral("Missing Subject");
        box = Text1;
        break;
    case Articles::Missing::Category:
        text = shortCategory ? QStringLiteral("You must select a category in order to save this article.")
                             : QStringLiteral("You must select a category in order to save this article. You can edit categories from under "
                                              "Category menu option.");
        title = shortCategory ? QStringLiteral("Missing Data") : QStringLiteral("Missing Category");
        box = Combo1;
        break;
    case Articles::Missing::Body:
        text = QStringLiteral("You must enter text in the Knowledge Base field in order to save this article.");
        title = QStringLiteral("Missing Data");
        box = Text2;
        break;
    }
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Information, title);
    box->setFocus();
    return false;
}

int ArticleBoxes::HighlightText(QTextEdit* box, const QString& term)
{
    return highlight(box, box->document(), term, {});
}

int ArticleBoxes::HighlightText(QPlainTextEdit* box, const QString& term)
{
    if (box == Text2 && filling()) {
        m_fill.term = term;
        m_fill.search = Search();
        // As long as the body at most: grown by doubling, it would copy megabytes into fresh memory
        // in one turn.
        m_fill.search.text.reserve(std::max(m_shownBody.capacity(), m_shownBody.size()));
        m_fill.search.append(box->document()->toRawText(), m_fill.cuts, 0);
        m_fill.searchedTo = 0;
        m_fill.marks.clear();
        return 0;
    }
    return highlight(box, box->document(), term, box == Text2 ? cuts() : QList<int>());
}

int ArticleBoxes::highlight(QObject* box, QTextDocument* doc, const QString& term, const QList<int>& cuts)
{
    if (term.isEmpty())
        return 0;
    const Search search(doc->toRawText(), cuts);
    QList<std::pair<int, int>> found;
    qsizetype from = 0;
    search.find(term, from, search.text.size(), found);
    mark(box, doc, found);
    return int(found.size());
}

ArticleBoxes::Search::Search(const QString& raw, const QList<int>& cuts)
{
    append(raw, cuts, 0);
}

void ArticleBoxes::Search::append(const QString& raw, const QList<int>& cuts, qsizetype boxAt)
{
    QList<int> inside;
    inside.reserve(cuts.size());
    for (int at : cuts) {
        before.append(at - before.size());
        inside.append(int(at - boxAt));
    }
    const qsizetype from = text.size();
    text.append(withoutCuts(raw, inside));
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == QChar::Nbsp)
            text[i] = u' ';
    }
}

void ArticleBoxes::Search::find(const QString& term, qsizetype& from, qsizetype to, QList<std::pair<int, int>>& found) const
{
    const auto inBox = [this](qsizetype at) {
        return int(at + (std::upper_bound(before.cbegin(), before.cend(), at) - before.cbegin()));
    };
    // Only as far as an occurrence starting before `to` reaches: the rest is not read.
    const QStringView view = QStringView(text).left(std::min(text.size(), to + term.size() - 1));
    for (;;) {
        const qsizetype at = view.indexOf(term, from, Qt::CaseInsensitive);
        if (at < 0 || at >= to) {
            from = std::max(from, to);
            return;
        }
        found.append({inBox(at), inBox(at + term.size() - 1) + 1});
        from = at + term.size();
    }
}

void ArticleBoxes::mark(QObject* box, QTextDocument* doc, const QList<std::pair<int, int>>& ranges)
{
    if (ranges.isEmpty())
        return;
    const QSignalBlocker quiet(box);
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setForeground(QColor(0, 0, 255));
    // Marked in one edit: a cursor placed outside an edit lays its paragraph out, which for a
    // long article is most of the opening. The marks are no step for Undo to take back.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor at(doc);
    at.beginEditBlock();
    for (const auto& [from, to] : ranges) {
        at.setPosition(from);
        at.setPosition(to, QTextCursor::KeepAnchor);
        at.mergeCharFormat(mark);
    }
    at.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

bool ArticleBoxes::eventFilter(QObject* watched, QEvent* event)
{
    const bool inCategory = watched == Combo1 || watched == Combo1->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (inCategory) {
            const QString typed = key->text();
            const bool typing = !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127
                             && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (typing) {
                // Nothing typed reaches the box, and nothing in it is lost.
                Dialogs::instance().msgBox(QStringLiteral("You can't type here. You can only select items from the list."), MsgButtons::OKOnly,
                                           MsgIcon::Information, QStringLiteral("Error - Can't Type Here"));
                return true;
            }
        } else {
            if (watched == Text1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
                return true;   // one line
            if (watched == Text2 && filling() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                m_typedMeanwhile.emplace_back(event->clone());
                return true;
            }
            Q_EMIT edited();
        }
    } else if (watched == Text2 && filling() && (event->type() == QEvent::KeyRelease || event->type() == QEvent::InputMethod)) {
        m_typedMeanwhile.emplace_back(event->clone());
        return true;
    } else if (event->type() == QEvent::FocusOut && !inCategory && LeaveWatch::byPerson(event) && !(watched == Text2 && filling())) {
        // Switching windows mid-sentence keeps the blank just typed.
        trimBlanks(watched);
    }
    return QObject::eventFilter(watched, event);
}
