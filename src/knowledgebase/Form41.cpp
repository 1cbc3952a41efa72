/*
 * The window for editing one article. load() puts an article into the boxes and keeps the row as
 * read in m_read, so setRecordNumber and setList must come before it. Every save goes through
 * store(): it writes only when the row still matches. Otherwise it lets the user choose between
 * their text and the stored one, or save the text as a new article when the stored one was
 * deleted. The Save button's enabled state is the dirty flag. Exit, Delete and the failure paths
 * call the list's reload callback before closing, and closeEvent decides whether unsaved text is
 * offered for saving, saved quietly on a forced exit, or dropped.
 */
#include "knowledgebase/Form41.h"

#include "common/MainContext.h"
#include "common/records/RecordBrowser.h"
#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBoxes.h"
#include "knowledgebase/ArticleExport.h"
#include "knowledgebase/Articles.h"
#include "knowledgebase/Form43.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Turns the layout's twips into pixels.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

const QString GoneTitle = QStringLiteral("Article Not Found");

// Every database failure here shows the same message, which says that nothing has been changed.
void databaseError(const QString& reason)
{
    Dialogs::databaseError(QStringLiteral("The Knowledge Base could not be reached. Nothing has been changed."), reason);
}

} // namespace

Form41::Form41(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form41"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit a Knowledge Base Article"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QAction* print = bar->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    QAction* exportFile = bar->addAction(QStringLiteral("Export"));
    exportFile->setObjectName(QStringLiteral("mnuExport"));
    // Laid out: the boxes, the date under them, and Save, Exit and Delete at the right.
    auto* content = new QWidget(this);
    layout->addWidget(content, 1);
    auto* column = new QVBoxLayout(content);

    m_boxes = new ArticleBoxes(content);
    column->addLayout(m_boxes->grid, 1);
    auto* label4 = new QLabel(QStringLiteral("Modified Date ="), content);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setToolTip(QStringLiteral("The date that this Knowledge base article was either created or last modified"));
    Label5 = new QLabel(content);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("The date that this Knowledge base article was either created or modified"));
    Label5->setMinimumWidth(px(1575));
    label4->setBuddy(Label5);
    auto* date = new QHBoxLayout;
    date->addWidget(label4);
    date->addWidget(Label5);
    date->addStretch(1);
    // The date row goes into row 3, column 1 of the boxes' grid.
    m_boxes->grid->addLayout(date, 3, 1);   // under the boxes, as drawn

    Command1 = Widgets::button(content, "Command1", QStringLiteral("&Save"), "Click here to save your changes");
    Command3 = Widgets::button(content, "Command3", QStringLiteral("Exit"), "Click here to exit this window");
    Command2 = Widgets::button(content, "Command2", QStringLiteral("Delete"),
                               "Click here to delete this record. Only an administrator can delete a record.");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command3, Command2}) {
        b->setMinimumWidth(px(1095));
        buttons->addWidget(b);
    }
    Text3 = Widgets::focusSink(content, "Text3");
    buttons->addWidget(Text3);
    column->addLayout(buttons);
    // Save stays off until the boxes report an edit; isDirty() reads this state.
    Command1->setEnabled(false);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3});

    connect(m_boxes, &ArticleBoxes::edited, Command1, [this] { Command1->setEnabled(true); });
    // Told once the command that found it is over; the window goes, as after a failed load.
    connect(
        m_boxes, &ArticleBoxes::unreadable, this,
        [this](const QString& reason) {
            // On a forced exit no dialog is shown, but the window still closes.
            if (!m_main.isForcedExit())
                databaseError(reason);
            closeGone();
        },
        Qt::QueuedConnection);
    connect(Command1, &QPushButton::clicked, this, &Form41::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form41::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form41::Command3_Click);
    connect(print, &QAction::triggered, this, &Form41::mnuPrint_Click);
    connect(exportFile, &QAction::triggered, this, &Form41::mnuExport_Click);

    Widgets::yieldToRoom(this, m_boxes->Text2);   // the body gives up the room a low screen lacks
    Widgets::centreOnScreen(this);
}

Form41::~Form41() = default;

// Categories in ID order fill the category box before the article is shown. If either query fails,
// the window closes after the message and load() returns false.
bool Form41::load()
{
    // A new load forgets an earlier No to saving, so closing asks again.
    blSaveDeclined = false;
    std::optional<Articles::Opening> opening;
    try {
        m_boxes->setCategories(Articles::categories(m_main.conn, Articles::CategoryOrder::ById));
        opening = Articles::open(m_main.conn, intRecNum, ArticleBoxes::FirstBytes);
    } catch (const VbError& e) {
        databaseError(e.reason());
        closeGone();
        return false;
    }
    if (!opening) {
        // Deleted on another computer since the list was filled: nothing to show or save.
        Dialogs::instance().msgBox(QStringLiteral("This Knowledge Base article no longer exists. It may have been deleted on another "
                                                  "computer. The list will now be reloaded."),
                                   MsgButtons::OKOnly, MsgIcon::Information, GoneTitle);
        closeGone();
        return false;
    }
    const Articles::Article& article = opening->article;
    setWindowTitle(QStringLiteral("Edit Article - ") + article.subject);
    Label5->setText(Articles::shownDate(article.added));
    dtModifiedDate = article.added;
    // m_read is what a later save compares against. A body shown only in part hands its remainder
    // to the boxes through rest.
    m_read = std::move(opening->read);
    m_boxes->show(article.subject, article.category, std::move(opening->article.knowledge), std::move(opening->rest));
    // Save is turned off after show(), whatever the boxes reported while they were filled.
    Command1->setEnabled(false);
    Command2->setEnabled(m_main.userHas(MainContext::Right::Administrator));
    // Save is turned off again after the highlighting, whatever it reported, and the body's cursor
    // goes back to the start.
    if (!m_list.search.isEmpty()) {
        m_boxes->HighlightText(m_boxes->Text1, m_list.search);
        m_boxes->HighlightText(m_boxes->Text2, m_list.search);
        Command1->setEnabled(false);
        QTextCursor start = m_boxes->Text2->textCursor();
        start.setPosition(0);
        m_boxes->Text2->setTextCursor(start);
    }
    return true;
}

// Used when the article cannot be shown or is gone. m_closingAfterDelete makes closeEvent accept
// at once, without the unsaved-changes question.
void Form41::closeGone()
{
    m_closingAfterDelete = true;
    reloadList();
    close();
}

bool Form41::isDirty() const
{
    return Command1->isEnabled();
}

void Form41::reloadList() const
{
    if (m_list.reload)
        m_list.reload();
}

// quiet means no dialog at all: a change made elsewhere leaves the stored article in place, a
// deleted row is not saved again, and a database error is not shown. Returns true only when
// something was written.
bool Form41::store(bool quiet)
{
    if (!m_boxes->readWhole())
        return false;   // never a part of the body
    Articles::Article a;
    a.id = intRecNum;
    a.subject = m_boxes->subject();
    a.category = m_boxes->category();
    a.knowledge = m_boxes->body();
    try {
        // A save that finds the article changed takes the stored one as read: Yes writes again.
        const auto write = [&] {
            switch (Articles::save(m_main.conn, a, m_read)) {
            case Articles::Saved::Written:
                return RecordBrowser::Write::Done;
            case Articles::Saved::Gone:
                return RecordBrowser::Write::Gone;
            case Articles::Saved::Changed:
                break;
            }
            return RecordBrowser::Write::Changed;
        };
        // Nobody to ask when the program is made to close: the other computer's article stays.
        RecordBrowser::Saved saved = RecordBrowser::Saved::Theirs;
        if (!quiet)
            saved = RecordBrowser::saveOrAsk(QStringLiteral("this article"), write, [] {}, [this] { load(); });
        else if (write() == RecordBrowser::Write::Done)
            saved = RecordBrowser::Saved::Written;
        // Theirs means nothing that was typed has been written, so store reports failure.
        if (saved == RecordBrowser::Saved::Theirs)
            return false;
        if (saved == RecordBrowser::Saved::Gone) {
            // Deleted on another computer while it was open: what was typed is kept as a new
            // article when the user wants it, rather than lost.
            const MsgAnswer answer = Dialogs::instance().msgBox(
                QStringLiteral("This Knowledge Base article no longer exists. It may have been deleted on another computer. Would you like "
                               "to save it as a new article?"),
                MsgButtons::YesNo, MsgIcon::Question, GoneTitle);
            if (answer != MsgAnswer::vbYes)
                return false;
            // The new row is dated today and gets a new ID, and m_read becomes that row, so later
            // saves from this window update it.
            Articles::insert(m_main.conn, a, &m_read);
            // intRecNum follows the new ID, so Delete and further saves act on the new article.
            intRecNum = a.id;
        }
    } catch (const VbError& e) {
        if (!quiet)
            databaseError(e.reason());
        return false;
    }
    // Both a written save and a new insert set a.added to today, and it is shown at once.
    dtModifiedDate = a.added;
    Label5->setText(Articles::shownDate(a.added));
    Command1->setEnabled(false);
    if (!quiet)
        Dialogs::instance().msgBox(QStringLiteral("Your changes have been saved."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Saved"));
    Text3->setFocus();
    return true;
}

void Form41::Command1_Click()
{
    // Nothing is stored unless the boxes pass their check.
    if (m_boxes->complete(false))
        store(false);
}

// complete(true) is checked first, and complete(false) again before a Yes save. A No is remembered
// so that closeEvent does not ask a second time.
void Form41::Command3_Click()
{
    if (!m_boxes->complete(true))
        return;
    if (isDirty()) {
        const MsgAnswer answer = Dialogs::instance().msgBox(
            QStringLiteral("Changes have been made to this Knowledge Base article. Would you like to save them now?"), MsgButtons::YesNo,
            MsgIcon::None, QStringLiteral("Save Changes?"));
        if (answer == MsgAnswer::vbYes) {
            if (!m_boxes->complete(false) || !store(false))
                return;   // nothing was stored: the window stays with what was typed
        } else {
            blSaveDeclined = true;
        }
    }
    // The list is reloaded whether or not anything was saved.
    reloadList();
    close();
}

void Form41::Command2_Click()
{
    // The button is off for those without the right; the right is asked again here.
    if (!m_main.userHas(MainContext::Right::Administrator))
        return;
    const MsgAnswer answer = Dialogs::instance().msgBox(QStringLiteral("Are you sure you want to delete this record?"), MsgButtons::YesNo,
                                                        MsgIcon::Question, QStringLiteral("Delete?"));
    if (answer != MsgAnswer::vbYes)
        return;
    try {
        Articles::remove(m_main.conn, intRecNum);   // already gone elsewhere: it is gone all the same
    } catch (const VbError& e) {
        databaseError(e.reason());
        return;
    }
    // Set before close() so closeEvent accepts without the unsaved-changes question.
    m_closingAfterDelete = true;
    reloadList();
    close();
}

// The whole body must be read before printing. The printed date is the stored dtModifiedDate, not
// Label5's text.
void Form41::mnuPrint_Click()
{
    if (!m_boxes->readWhole())
        return;
    Widgets::WaitCursor wait;
    try {
        Form43::print({m_boxes->subject(), m_boxes->category(), m_boxes->body(), dtModifiedDate});
    } catch (const VbError& e) {
        wait.release();
        // Only a printer error gets a message.
        if (e.number() == VbError::PrinterError)
            Dialogs::instance().msgBox(QStringLiteral("There was a printer error. You either have no default printer, your printer drivers "
                                                      "are not correct, or you cancelled this print job."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Printer Error"));
    }
}

void Form41::mnuExport_Click()
{
    if (!m_boxes->readWhole())
        return;
    QString path;
    try {
        // The export takes the date as Label5 shows it.
        path = ArticleExport::write(Label5->text(), m_boxes->subject(), m_boxes->category(), m_boxes->body());
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The article could not be exported.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, QStringLiteral("Export Error"));
        return;
    }
    Shell::open(path);
}

// Three paths. After a delete or a vanished article the window closes at once. On a forced exit it
// saves quietly when it can. Otherwise the boxes must pass complete(true), and unsaved changes are
// offered for saving unless Exit already heard No.
void Form41::closeEvent(QCloseEvent* event)
{
    if (m_closingAfterDelete) {
        event->accept();
        return;
    }
    if (m_main.isForcedExit()) {
        // Nobody to answer: a complete article is saved, an incomplete one keeps what was last
        // stored (its missing field could not be saved anyway).
        if (isDirty() && m_boxes->readWhole()
            && Articles::missingField(m_boxes->subject(), m_boxes->category(), m_boxes->body()) == Articles::Missing::Nothing)
            store(true);
        event->accept();
        return;
    }
    if (!m_boxes->complete(true)) {
        event->ignore();
        return;
    }
    if (isDirty() && !blSaveDeclined) {
        const MsgAnswer answer = Dialogs::instance().msgBox(QStringLiteral("You have unsaved changes. Would you like to save them?"),
                                                            MsgButtons::YesNoCancel, MsgIcon::None, QStringLiteral("Save?"));
        // A store that found the article gone on reloading it has closed the window already.
        if (answer == MsgAnswer::vbCancel || (answer == MsgAnswer::vbYes && !store(false) && !m_closingAfterDelete)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
