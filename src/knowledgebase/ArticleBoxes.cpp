#include "knowledgebase/ArticleBoxes.h"

#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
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

// The text as the box holds it (one paragraph mark for each CR LF, LF or CR), with a mark added in
// every paragraph longer than a piece; `cuts` gets the box's positions of the added marks.
QString piecesOf(const QString& text, QList<int>& cuts)
{
    QString shown;
    shown.reserve(text.size() + text.size() / PieceLength + 1);
    qsizetype run = 0;   // characters since the last paragraph mark
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            shown.append(QChar::ParagraphSeparator);
            run = 0;
            continue;
        }
        if (run >= PieceLength && !c.isLowSurrogate()) {
            // Cut after the last blank within reach, or here when there is none.
            qsizetype at = shown.size();
            for (qsizetype back = shown.size(); back > shown.size() - BlankReach; --back) {
                if (shown.at(back - 1) == u' ') {
                    at = back;
                    break;
                }
            }
            shown.insert(at, QChar::ParagraphSeparator);
            cuts.append(int(at));
            run = shown.size() - at - 1;
        }
        shown.append(c);
        ++run;
    }
    return shown;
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

// The body box, whose copies leave out the cuts it made in long paragraphs.
class ArticleBody final : public QPlainTextEdit
{
public:
    ArticleBody(QWidget* parent, std::function<QList<int>()> cuts)
        : QPlainTextEdit(parent)
        , m_cuts(std::move(cuts))
    {
    }

protected:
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
    std::function<QList<int>()> m_cuts;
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
    grid->addWidget(label(content, "lblSubject", QStringLiteral("S&ubject"), Text1), 0, 0);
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
    grid->addWidget(label(content, "lblCategory", QStringLiteral("&Category"), Combo1), 1, 0);
    grid->addWidget(Combo1, 1, 1, Qt::AlignLeft);

    Text2 = new ArticleBody(content, [this] { return cuts(); });
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("Knowledge Base"));
    Text2->setTabChangesFocus(true);
    Text2->setMinimumSize(px(7695), px(4455));
    grid->addWidget(label(content, "lblKnowledge", QStringLiteral("&Knowledge Base"), Text2), 2, 0, Qt::AlignTop);
    grid->addWidget(Text2, 2, 1);
    grid->setRowStretch(2, 1);

    for (QObject* o : {static_cast<QObject*>(Text1), static_cast<QObject*>(Text2), static_cast<QObject*>(Combo1),
                       static_cast<QObject*>(Combo1->lineEdit())})
        o->installEventFilter(this);
    connect(Text1, &QTextEdit::textChanged, this, &ArticleBoxes::edited);
    connect(Text2, &QPlainTextEdit::textChanged, this, &ArticleBoxes::edited);
    connect(Text2->document(), &QTextDocument::contentsChange, this, &ArticleBoxes::changed);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &ArticleBoxes::edited);
    connect(Combo1, &QComboBox::activated, this, &ArticleBoxes::edited);
}

void ArticleBoxes::setCategories(const QStringList& names)
{
    const QSignalBlocker quiet(Combo1);
    const QString shown = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(Articles::sortedForList(names));
    Combo1->setEditText(shown);
}

void ArticleBoxes::show(const QString& subject, const QString& category, const QString& body)
{
    const QSignalBlocker a(Text1);
    const QSignalBlocker b(Text2);
    const QSignalBlocker c(Combo1);
    Text1->setPlainText(subject);
    const int index = Combo1->findText(category, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    Combo1->setCurrentIndex(index);
    Combo1->setEditText(category);
    m_shownBody = body;
    m_lineBreak = body.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_cuts.clear();
    QList<int> cuts;
    Text2->setPlainText(piecesOf(body, cuts));
    // Cursors placed inside an edit lay nothing out.
    QTextCursor edit(Text2->document());
    edit.beginEditBlock();
    for (int at : cuts) {
        QTextCursor cut(Text2->document());
        cut.setPosition(at);
        m_cuts.append({cut, at});
    }
    edit.endEditBlock();
}

QList<int> ArticleBoxes::cuts() const
{
    // A cut whose mark was deleted is no cut any more.
    QList<int> at;
    const QTextDocument* doc = Text2->document();
    for (const Cut& cut : m_cuts) {
        const int p = cut.at.position();
        if (doc->characterAt(p) == QChar::ParagraphSeparator && (at.isEmpty() || at.last() < p))
            at.append(p);
    }
    return at;
}

void ArticleBoxes::changed(int from, int removed, int added)
{
    // A mark inside text that was taken out went with it: its cursor now stands on whatever
    // followed, which may be a line break of the text's own. A change of marks alone (the
    // search's) moves nothing.
    qsizetype kept = 0;
    for (Cut& cut : m_cuts) {
        const int now = cut.at.position();
        const bool inside = removed > 0 && cut.before >= from && cut.before < from + removed;
        const bool formatOnly = removed == added && now == cut.before;
        if (inside && !formatOnly)
            continue;
        cut.before = now;
        m_cuts[kept++] = cut;
    }
    m_cuts.resize(kept);
}

QString ArticleBoxes::subject() const
{
    return Text1->toPlainText();
}

QString ArticleBoxes::category() const
{
    return Combo1->currentText();
}

QString ArticleBoxes::body() const
{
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
    return highlight(box, box->document(), term, box == Text2 ? cuts() : QList<int>());
}

int ArticleBoxes::highlight(QObject* box, QTextDocument* doc, const QString& term, const QList<int>& cuts)
{
    if (term.isEmpty())
        return 0;
    const QSignalBlocker quiet(box);
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setForeground(QColor(0, 0, 255));
    // Found in the text itself, as the document's own search finds it (a blank also matches a
    // no-break space), without the box's own cuts, so that a term cut in two is found; and
    // marked in one edit: a cursor placed outside an edit lays its paragraph out, which for a
    // long article is most of the opening. The marks are no step for Undo to take back.
    QString text = withoutCuts(doc->toRawText(), cuts);
    text.replace(QChar::Nbsp, u' ');
    // A cut stands before the character of the text searched that follows it there.
    QList<qsizetype> before;
    for (int k = 0; k < cuts.size(); ++k)
        before.append(cuts.at(k) - k);
    const auto inBox = [&before](qsizetype at) {
        return int(at + (std::upper_bound(before.cbegin(), before.cend(), at) - before.cbegin()));
    };
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor at(doc);
    at.beginEditBlock();
    int count = 0;
    for (qsizetype from = text.indexOf(term, 0, Qt::CaseInsensitive); from >= 0;
         from = text.indexOf(term, from + term.size(), Qt::CaseInsensitive)) {
        at.setPosition(inBox(from));
        at.setPosition(inBox(from + term.size() - 1) + 1, QTextCursor::KeepAnchor);
        at.mergeCharFormat(mark);
        ++count;
    }
    at.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    return count;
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
            Q_EMIT edited();
        }
    } else if (event->type() == QEvent::FocusOut && !inCategory && LeaveWatch::byPerson(event)) {
        // Switching windows mid-sentence keeps the blank just typed.
        trimBlanks(watched);
    }
    return QObject::eventFilter(watched, event);
}
