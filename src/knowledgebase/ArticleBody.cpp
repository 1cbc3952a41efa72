#include "knowledgebase/ArticleBody.h"

#include "knowledgebase/ArticlePieces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <optional>

using ArticlePieces::Cutting;
using ArticlePieces::PieceLength;
using ArticlePieces::piecesOf;
using ArticlePieces::withoutCuts;

namespace {

constexpr int CutMark = QTextFormat::UserProperty + 0x4b42;

// The article as plain text, as a copy gives it: a line break for each paragraph or line mark, a
// blank for a no-break space.
QString plainText(QStringView raw)
{
    QString text = raw.toString();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return text;
}

// What a screen reader reads of the body: the article's text and offsets, the box's cuts left out.
class BodyAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit BodyAccessible(ArticleBody* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? plainText(box()->articleText()) : QAccessibleWidget::text(t);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        const QTextCursor c = box()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = article(c.selectionStart());
            *end = article(c.selectionEnd());
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor c = box()->textCursor();
        c.clearSelection();
        box()->setTextCursor(c);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor c(box()->document());
        c.setPosition(inBox(start));
        c.setPosition(inBox(end), QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }
    int cursorPosition() const override { return article(box()->textCursor().position()); }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int start, int end) const override
    {
        const QString raw = box()->articleText();
        start = std::clamp(start, 0, int(raw.size()));
        end = std::clamp(end, start, int(raw.size()));
        return plainText(QStringView(raw).mid(start, end - start));
    }
    int characterCount() const override { return int(box()->articleText().size()); }
    QRect characterRect(int offset) const override
    {
        QTextCursor c(box()->document());
        c.setPosition(inBox(offset));
        QRect r = box()->cursorRect(c);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        r.setWidth(std::max(1, box()->fontMetrics().horizontalAdvance(c.selectedText())));
        return QRect(box()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return article(box()->cursorForPosition(box()->viewport()->mapFromGlobal(point)).position());
    }
    void scrollToSubstring(int start, int) override
    {
        setCursorPosition(start);
        box()->ensureCursorVisible();
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    ArticleBody* box() const { return static_cast<ArticleBody*>(widget()); }
    int article(int boxAt) const { return int(ArticlePieces::articlePosition(box()->cutPositions(), boxAt)); }
    int inBox(int at) const
    {
        const int length = int(box()->articleText().size());
        return ArticlePieces::boxPosition(box()->cutPositions(), std::clamp(at, 0, length), true);
    }
};

QAccessibleInterface* bodyAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("ArticleBody"))
        return new BodyAccessible(static_cast<ArticleBody*>(object));
    return nullptr;
}

} // namespace

bool ArticleBody::isRedo(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    return event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier)
        || (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

bool ArticleBody::isCut(const QTextBlock& after)
{
    return after.charFormat().boolProperty(CutMark);
}

QTextCharFormat ArticleBody::cutFormat()
{
    QTextCharFormat cut;
    cut.setProperty(CutMark, true);
    return cut;
}

void ArticleBody::markAsCuts(QTextCursor& edit, const QList<int>& marks)
{
    if (marks.isEmpty())
        return;
    const QTextCursor stood = edit;
    const QTextCharFormat cut = cutFormat();
    edit.beginEditBlock();
    for (int at : marks) {
        edit.setPosition(at);
        edit.setPosition(at + 1, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(cut);
    }
    edit.endEditBlock();
    edit = stood;
}

ArticleBody::ArticleBody(QWidget* parent)
    : QPlainTextEdit(parent)
{
    static const bool accessible = (QAccessible::installFactory(bodyAccessible), true);
    Q_UNUSED(accessible);
    document()->setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) { changed(from, removed, added); });
}

void ArticleBody::setFilling(bool filling)
{
    m_filling = filling;
    if (filling)
        return;
    m_count = document()->characterCount();
    // Each article's history its own: nothing typed into the one shown before is done again here.
    m_history.reset(withoutCuts(document()->toRawText(), m_cutAt));
    ++m_edits;
    viewport()->update();
}

void ArticleBody::fillWith(const QString& shown, const QList<int>& cuts)
{
    setPlainText(shown);
    m_cutAt.clear();
    appendPieces(QString(), cuts);
}

void ArticleBody::appendPieces(const QString& shown, const QList<int>& cuts)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // A format of its own: the text before may end in a cut's mark.
    if (!shown.isEmpty())
        end.insertText(shown, QTextCharFormat());
    markAsCuts(end, cuts);
    m_cutAt.append(cuts);
    m_count = document()->characterCount();
}

QString ArticleBody::articleText() const
{
    if (!m_filling)
        return m_history.text();
    return withoutCuts(document()->toRawText(), m_cutAt);
}

QList<int> ArticleBody::cutPositions() const
{
    return m_cutAt;
}

QList<int> ArticleBody::marksInBox() const
{
    QList<int> at;
    for (QTextBlock b = document()->firstBlock().next(); b.isValid(); b = b.next()) {
        if (isCut(b))
            at.append(b.position() - 1);
    }
    return at;
}

void ArticleBody::keyPressEvent(QKeyEvent* event)
{
    const bool undo = event->matches(QKeySequence::Undo);
    if ((undo || isRedo(event)) && !isReadOnly()) {
        replay(undo);
        return;
    }
    stepOverCut(event);
    const int before = textCursor().position();
    const size_t edits = m_edits;
    typed([&] { QPlainTextEdit::keyPressEvent(event); });
    // A move that only stepped over a cut's mark goes on: the article has no character there.
    // Nothing was edited, so nothing is done twice.
    const int now = textCursor().position();
    if (m_edits == edits && std::abs(now - before) == 1 && cutAfter(std::min(now, before)))
        QPlainTextEdit::keyPressEvent(event);
}

void ArticleBody::inputMethodEvent(QInputMethodEvent* event)
{
    typed([&] { QPlainTextEdit::inputMethodEvent(event); });
}

// A paste, a drop and a middle click: the text goes in already cut into pieces, so that no
// paragraph of it is ever laid out whole, and the pieces it goes into are cut again with it, so
// that none grows past a piece. As a plain text box takes it: its plain text over the selection,
// the caret after it, nothing when it has none.
void ArticleBody::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source)
        return;
    const QString text = source->text();
    if (text.isEmpty())
        return;
    QTextCursor at = textCursor();
    const int from = at.selectionStart();
    const int to = at.selectionEnd();
    const int start = document()->findBlock(from).position();
    const QTextBlock last = document()->findBlock(to);
    const int end = last.position() + last.length() - 1;
    const auto article = [this](int boxFrom, int boxTo) {
        QList<int> inside;
        for (int cut : std::as_const(m_cutAt)) {
            if (cut >= boxFrom && cut < boxTo)
                inside.append(cut - boxFrom);
        }
        QTextCursor range(document());
        range.setPosition(boxFrom);
        range.setPosition(boxTo, QTextCursor::KeepAnchor);
        return withoutCuts(range.selectedText(), inside);
    };
    const QString head = article(start, from);
    const qsizetype caret = ArticlePieces::articlePosition(m_cutAt, from) + text.size() - text.count(u"\r\n");
    at.beginEditBlock();
    at.setPosition(start);
    at.setPosition(end, QTextCursor::KeepAnchor);
    const QString tail = article(to, end);
    at.removeSelectedText();
    insertInPieces(at, head + text + tail);
    at.endEditBlock();
    at.setPosition(ArticlePieces::boxPosition(m_cutAt, caret, false));
    setTextCursor(at);
    ensureCursorVisible();
}

void ArticleBody::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* a : menu->actions()) {
        const bool undo = a->objectName() == QLatin1String("edit-undo");
        if (!undo && a->objectName() != QLatin1String("edit-redo"))
            continue;
        a->disconnect();
        a->setEnabled(!isReadOnly() && (undo ? m_history.canUndo() : m_history.canRedo()));
        connect(a, &QAction::triggered, this, [this, undo] { replay(undo); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The cuts in view are put where the box's own wrap starts a line before they are painted: what a
// person sees is the paragraph whole, at any width and after any edit.
void ArticleBody::paintEvent(QPaintEvent* event)
{
    alignShown();
    QPlainTextEdit::paintEvent(event);
}

QMimeData* ArticleBody::createMimeDataFromSelection() const
{
    const QTextCursor selected = textCursor();
    const int from = selected.selectionStart();
    const int to = selected.selectionEnd();
    QList<int> inside;
    for (int at : m_cutAt) {
        if (at >= from && at < to)
            inside.append(at - from);
    }
    if (inside.isEmpty())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(plainText(withoutCuts(document()->toRawText().mid(from, to - from), inside)));
    return data;
}

bool ArticleBody::cutAfter(int mark) const
{
    const QTextBlock after = document()->findBlock(mark + 1);
    return after.position() == mark + 1 && isCut(after);
}

// Follows a change of the box's text: where its cuts now stand and, for an edit of the user's,
// what it changed in the article (a cut moved changes nothing there). Read from the change's own
// range, so that a key in an article of megabytes copies none of it; where that range does not
// account for the change, the whole text is compared.
void ArticleBody::changed(int from, int removed, int added)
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
    const qsizetype length = m_history.text().size();
    if (gone < 0 || at + gone > length || length - gone + now.size() != count - 1 - m_cutAt.size()) {
        m_cutAt = marksInBox();
        m_history.replace(withoutCuts(document()->toRawText(), m_cutAt));
        return;
    }
    m_history.edit(at, gone, now);
}

// Undoes the last step, or does again the one undone last, in the box's pieces; the cursor ends
// after its text. The history's text is the article: a box that came to hold anything else is
// filled from it again.
void ArticleBody::replay(bool undo)
{
    const std::optional<EditHistory::Change> change = undo ? m_history.undo() : m_history.redo();
    if (!change)
        return;
    const QList<int> cuts = m_cutAt;
    QTextCursor edit(document());
    {
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        const int end = ArticlePieces::boxPosition(cuts, change->at + change->removed, false);
        edit.beginEditBlock();
        edit.setPosition(end);
        edit.setPosition(change->removed == 0 ? end : ArticlePieces::boxPosition(cuts, change->at, true), QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        insertInPieces(edit, change->inserted);
        edit.endEditBlock();
    }
    ++m_edits;
    if (withoutCuts(document()->toRawText(), marksInBox()) != m_history.text())
        rebuild(change->at + change->inserted.size());
    else
        setTextCursor(edit);
    ensureCursorVisible();
}

// Fills the box from the history's text, the caret at the article's position `caret`.
void ArticleBody::rebuild(qsizetype caret)
{
    Cutting cutting;
    QString shown;
    QList<int> cuts;
    piecesOf(m_history.text(), true, cutting, ArticlePieces::All, shown, cuts, 0);
    {
        const QScopedValueRollback<bool> quiet(m_quiet, true);
        QTextCursor all(document());
        all.beginEditBlock();
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        all.insertText(shown, QTextCharFormat());
        markAsCuts(all, cuts);
        all.endEditBlock();
    }
    m_cutAt = cuts;
    m_count = document()->characterCount();
    QTextCursor at(document());
    at.setPosition(ArticlePieces::boxPosition(m_cutAt, caret, true));
    setTextCursor(at);
}

// Inserts article text at `at`, a paragraph longer than a piece cut into pieces: all of it,
// however many cuts it takes.
void ArticleBody::insertInPieces(QTextCursor& at, const QString& text)
{
    Cutting cutting;
    QString shown;
    QList<int> cuts;
    piecesOf(text, true, cutting, ArticlePieces::All, shown, cuts, at.position());
    at.insertText(shown, QTextCharFormat());
    markAsCuts(at, cuts);
}

void ArticleBody::alignShown()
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
void ArticleBody::cutLong(const QTextBlock& b)
{
    const QString text = b.text();
    Cutting cutting;
    QString shown;
    QList<int> cuts;
    piecesOf(text, true, cutting, PieceLength + 1, shown, cuts, b.position());
    if (cuts.isEmpty())
        return;
    moveCut(-1, cuts.first(), QTextBlockFormat());
}

// Moves the cut that starts `next` to the start of the line that the text after `b`'s last
// line would begin, laid out as `b` is: true when it moved (or went, the piece taken up whole).
bool ArticleBody::align(const QTextBlock& b, const QTextBlock& next)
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
void ArticleBody::moveCut(int from, int to, const QTextBlockFormat& format)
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

// A key that erases at a piece's edge erases the article's text beyond the cut, as it would were
// the paragraph whole: the caret first steps over the cut's mark, which is the same place in the
// article. The cut is the box's own, not the user's to erase.
void ArticleBody::stepOverCut(const QKeyEvent* event)
{
    const bool back = event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
    const bool ahead = event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)
                    || event->matches(QKeySequence::DeleteEndOfLine);
    QTextCursor at = textCursor();
    if ((!back && !ahead) || at.hasSelection() || isReadOnly())
        return;
    const QTextBlock block = at.block();
    if (back && at.atBlockStart() && block.previous().isValid() && isCut(block))
        at.setPosition(block.position() - 1);
    else if (ahead && at.atBlockEnd() && block.next().isValid() && isCut(block.next()))
        at.setPosition(block.next().position());
    else
        return;
    setTextCursor(at);
}

// Runs an edit of the user's. Typed where the format is a cut's (at the start of an emptied
// piece, or over a selection that ends after a cut), its marks lose that format in the same
// undo step.
void ArticleBody::typed(const std::function<void()>& edit)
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
