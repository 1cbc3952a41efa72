/*
 * Builds the window for adding one knowledge-base article: the shared article boxes, with Save and
 * Cancel under them, and the category names read when the window is built. Save checks the boxes,
 * inserts the article, reports success, marks the window saved, runs the list's refill and closes.
 * A database failure leaves the window open with what was typed. Cancel and the close box both go
 * through closeEvent, which asks before a typed, unsaved article is dropped, unless the program is
 * exiting.
 */
#include "knowledgebase/Form42.h"

#include "common/MainContext.h"
#include "knowledgebase/ArticleBody.h"
#include "knowledgebase/ArticleBoxes.h"
#include "knowledgebase/Articles.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Converts twips to pixels, so 1095 twips becomes the buttons' minimum width on this screen.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

} // namespace

Form42::Form42(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form42"));
    // The window deletes itself once a close is accepted, so each close path ends this window's
    // life.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add a Knowledge Base Article"));

    // Laid out: the boxes, and Save and Cancel under them at the right.
    auto* layout = new QVBoxLayout(this);
    m_boxes = new ArticleBoxes(this);
    layout->addLayout(m_boxes->grid, 1);
    Command1 = Widgets::button(this, "Command1", QStringLiteral("&Save"), "Click here to save and update the current record");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("Cancel"), "Click here to cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command2}) {
        b->setMinimumWidth(px(1095));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2});
    connect(Command1, &QPushButton::clicked, this, &Form42::Command1_Click);
    // Cancel is a plain close, so it gets the same unsaved-text question as the close box.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    try {
        const QStringList categories = Articles::categories(main.conn, Articles::CategoryOrder::ByName);
        m_boxes->setCategories(categories);
        // Set only when the read succeeds; on failure it stays -1, which hasCategories treats as
        // no category without a second message, since the error has already been shown.
        m_categories = int(categories.size());
    } catch (const VbError& e) {
        // Without a category to choose no article can be saved: the list window does not open it.
        Dialogs::databaseError(QStringLiteral("The categories could not be read from the database."), e.reason());
    }

    Widgets::yieldToRoom(this, m_boxes->Text2);   // the body gives up the room a low screen lacks
    Widgets::centreOnScreen(this);
}

Form42::~Form42() = default;

void Form42::Command1_Click()
{
    // When the boxes are not complete nothing is inserted and the window stays open.
    if (!m_boxes->complete(false))
        return;
    Articles::Article a;
    a.subject = m_boxes->subject();
    a.category = m_boxes->category();
    a.knowledge = m_boxes->body();
    try {
        Articles::insert(m_main.conn, a);
    } catch (const VbError& e) {
        Dialogs::databaseError(QStringLiteral("The article could not be saved. Nothing has been changed in the database."), e.reason());
        return;
    }
    Dialogs::instance().msgBox(QStringLiteral("The new Knowledge Base article has been saved to the database. The list will now be reloaded."),
                               MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("New Article Saved"));
    // Set before the refill and the close, so closeEvent accepts without asking.
    m_saved = true;
    if (m_reload)
        m_reload();
    close();
}

bool Form42::hasCategories() const
{
    // Only a count of zero gets this message; -1, a failed read, was reported when the window was
    // built.
    if (m_categories == 0)
        Dialogs::instance().msgBox(QStringLiteral("There is no category to file a new article under yet. Add one from the Categories "
                                                  "menu of the Knowledge Base window first."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("No Categories"));
    return m_categories > 0;
}

void Form42::closeEvent(QCloseEvent* event)
{
    // Blanks alone do not count as typed: a subject and body of only whitespace close without a
    // question.
    const bool typed = !m_boxes->subject().trimmed().isEmpty() || !m_boxes->body().trimmed().isEmpty();
    // While the program is exiting the question is skipped and the close is accepted.
    if (m_saved || !typed || m_main.isExiting()) {
        event->accept();
        return;
    }
    const MsgAnswer answer = Dialogs::instance().msgBox(QStringLiteral("This new article has not been saved. Would you like to close the "
                                                                       "window and lose what you typed?"),
                                                        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Article Not Saved"));
    if (answer == MsgAnswer::vbYes)
        event->accept();
    else
        event->ignore();
}
