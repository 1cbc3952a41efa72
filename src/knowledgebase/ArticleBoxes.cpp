#include "knowledgebase/ArticleBoxes.h"

#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticlePieces.h"
#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <vector>

using ArticlePieces::piecesOf;
using ArticlePieces::withoutCuts;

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

// The length of a line break of a stored body that starts at `at`, 0 when none does.
qsizetype breakAt(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == u'\r')
        return at + 1 < text.size() && text.at(at + 1) == u'\n' ? 2 : 1;
    return c == u'\n' || c == QChar::ParagraphSeparator ? 1 : 0;
}

// The length of a line break of a stored body that ends at `end`, 0 when none does.
qsizetype breakBefore(const QString& text, qsizetype end)
{
    const QChar c = text.at(end - 1);
    if (c == u'\n')
        return end >= 2 && text.at(end - 2) == u'\r' ? 2 : 1;
    return c == u'\r' || c == QChar::ParagraphSeparator ? 1 : 0;
}

// The body to store for `article` (a paragraph mark for each line break), shown from `stored`:
// what lies before and after the span the edits changed is taken from `stored` byte for byte,
// its line breaks as they were; a line break inside the span is `lineBreak`.
QString storedBody(const QString& article, const QString& stored, const QString& lineBreak)
{
    qsizetype i = 0;   // in the article
    qsizetype j = 0;   // in the stored body
    while (i < article.size() && j < stored.size()) {
        const qsizetype mark = article.at(i) == QChar::ParagraphSeparator ? breakAt(stored, j) : 0;
        if (mark == 0 && article.at(i) != stored.at(j))
            break;
        ++i;
        j += std::max<qsizetype>(mark, 1);
    }
    qsizetype ai = article.size();
    qsizetype sj = stored.size();
    while (ai > i && sj > j) {
        const qsizetype mark = article.at(ai - 1) == QChar::ParagraphSeparator ? breakBefore(stored, sj) : 0;
        if ((mark == 0 && article.at(ai - 1) != stored.at(sj - 1)) || sj - mark < j)
            break;
        --ai;
        sj -= std::max<qsizetype>(mark, 1);
    }
    if (i == article.size() && j == stored.size())
        return stored;
    QString middle = article.mid(i, ai - i);
    // A line break typed with Shift is a line break all the same.
    for (QChar& c : middle) {
        if (c == QChar::LineSeparator)
            c = QChar::ParagraphSeparator;
    }
    middle.replace(QChar::ParagraphSeparator, lineBreak);
    return stored.left(j) + middle + stored.mid(sj);
}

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

    Text2 = new ArticleBody(content);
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
    QList<int> cuts;
    piecesOf(m_shownBody, !m_rest, m_fill.cutting, FirstPart, first, cuts, 0);
    // Nothing of what is filled in or marked here is a step for Undo to take back, and no edit
    // is taken until the body is whole.
    Text2->setFilling(true);
    Text2->fillWith(first, cuts);
    if (m_fill.cutting.done) {
        m_fill = {};
        Text2->setFilling(false);
        return;
    }
    m_fill.readOnly = Text2->isReadOnly();
    Text2->setReadOnly(true);
    m_filler->start();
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
        QString slice;
        QList<int> cuts;
        piecesOf(m_shownBody, true, m_fill.cutting, Slice, slice, cuts, boxAt);
        Text2->appendPieces(slice, cuts);
        if (!m_fill.term.isEmpty())
            m_fill.search.append(slice, cuts, boxAt);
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
    Text2->setFilling(false);
    // What was typed meanwhile, in order, now that the box takes it.
    for (std::unique_ptr<QEvent>& typed : m_typedMeanwhile)
        QCoreApplication::postEvent(Text2, typed.release());
    m_typedMeanwhile.clear();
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
    // The history's text: the article as the box shows it, its cuts left out.
    return storedBody(Text2->articleText(), m_shownBody, m_lineBreak);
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
        m_fill.search.append(box->document()->toRawText(), Text2->cutPositions(), 0);
        m_fill.searchedTo = 0;
        m_fill.marks.clear();
        return 0;
    }
    return highlight(box, box->document(), term, box == Text2 ? Text2->cutPositions() : QList<int>());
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
            // The subject redoes by the body's keys, whatever the desktop's own.
            if (watched == Text1 && ArticleBody::isRedo(key) && !key->matches(QKeySequence::Redo)) {
                Text1->redo();
                return true;
            }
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
