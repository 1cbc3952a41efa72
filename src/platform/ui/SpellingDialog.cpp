/*
 * Builds a modal dialog that walks a SpellingSession one word at a time. Each button hands one
 * session step to run(). After the step, run() either shows the next word or, once the session is
 * at its end, accepts the dialog. A step that throws has its exception stored in m_failure, and
 * the dialog is rejected so the caller can tell that from a cancel. showWord reads the line, the
 * word's offset and the word from the session and fills all three boxes. Choosing a suggestion
 * copies it into Change To, so Change and Change All always use what that box holds.
 */
#include "platform/ui/SpellingDialog.h"

#include "platform/SpellChecker.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Not auto-default, so a focused button never takes over Enter: Enter always reaches the one
// default button, Change.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// CustomizeWindowHint with only the title and close hints asks for a title bar whose only button
// is close.
SpellingDialog::SpellingDialog(SpellingSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmSpelling"));
    setWindowTitle(QStringLiteral("Spelling"));
    setModal(true);

    m_context = new QTextEdit(this);
    m_context->setObjectName(QStringLiteral("txtContext"));
    m_context->setReadOnly(true);
    m_context->setAccessibleName(QStringLiteral("Not in Dictionary"));
    m_context->setMinimumHeight(70);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("txtChangeTo"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("lstSuggestions"));
    m_suggestions->setAccessibleName(QStringLiteral("Suggestions"));

    // Each & marks the mnemonic, and setBuddy sends that shortcut's focus to the box the label
    // names.
    auto* contextLabel = new QLabel(QStringLiteral("&Not in Dictionary:"), this);
    contextLabel->setBuddy(m_context);
    auto* changeToLabel = new QLabel(QStringLiteral("Change &To:"), this);
    changeToLabel->setBuddy(m_changeTo);
    auto* suggestionsLabel = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    suggestionsLabel->setBuddy(m_suggestions);

    QPushButton* ignore = button(this, "cmdIgnore", QStringLiteral("&Ignore"), QStringLiteral("Leave this word as it is"));
    QPushButton* ignoreAll = button(this, "cmdIgnoreAll", QStringLiteral("I&gnore All"),
                                    QStringLiteral("Leave this word as it is everywhere in the text"));
    QPushButton* add = button(this, "cmdAdd", QStringLiteral("&Add"), QStringLiteral("Add this word to your own word list"));
    m_change = button(this, "cmdChange", QStringLiteral("&Change"), QStringLiteral("Change this word to the Change To text"));
    QPushButton* changeAll = button(this, "cmdChangeAll", QStringLiteral("Change A&ll"),
                                    QStringLiteral("Change this word everywhere in the text"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"), QStringLiteral("Stop checking"));
    m_change->setDefault(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ignore, ignoreAll, add, m_change, changeAll, cancel})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(contextLabel, 0, 0);
    grid->addWidget(m_context, 1, 0);
    grid->addWidget(changeToLabel, 2, 0);
    grid->addWidget(m_changeTo, 3, 0);
    grid->addWidget(suggestionsLabel, 4, 0);
    grid->addWidget(m_suggestions, 5, 0);
    grid->addLayout(buttons, 1, 1, 5, 1);

    // Moving the current row copies its text into Change To, which is how setCurrentRow(0) in
    // showWord fills the box as well.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { run([this] { m_session.change(m_changeTo->text()); }); });
    connect(ignore, &QPushButton::clicked, this, [this] { run([this] { m_session.ignore(); }); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] { run([this] { m_session.ignoreAll(); }); });
    connect(add, &QPushButton::clicked, this, [this] { run([this] { m_session.add(); }); });
    connect(m_change, &QPushButton::clicked, this, [this] { run([this] { m_session.change(m_changeTo->text()); }); });
    connect(changeAll, &QPushButton::clicked, this, [this] { run([this] { m_session.changeAll(m_changeTo->text()); }); });
    // Cancel leaves m_failure empty, so failure() returns null after a plain cancel.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Skipped for a session already at its end, since showWord's end branch would call accept()
    // from inside the constructor.
    if (!m_session.atEnd())
        showWord();
    Widgets::centreOnScreen(this);
}

// Runs one step and then refreshes. A step that throws skips showWord, so the boxes still show the
// word being worked on.
template <typename Step>
void SpellingDialog::run(Step step)
{
    // No fault may leave through Qt's event loop: it ends the dialog and goes to the caller.
    try {
        step();
    } catch (...) {
        // current_exception keeps the exception object alive after the catch block, for failure()
        // to hand out once exec returns.
        m_failure = std::current_exception();
        reject();
        return;
    }
    showWord();
}

void SpellingDialog::showWord()
{
    // Reaching the end after a step is the normal finish, and exec returns Accepted.
    if (m_session.atEnd()) {
        accept();
        return;
    }
    const QString line = m_session.context();
    const qsizetype at = m_session.wordInContext();
    const QString word = m_session.word();
    m_context->setHtml(line.left(at).toHtmlEscaped() + QStringLiteral("<b><font color=\"#c00000\">") + word.toHtmlEscaped()
                       + QStringLiteral("</font></b>") + line.mid(at + word.size()).toHtmlEscaped());

    m_suggestions->clear();
    m_suggestions->addItems(m_session.suggestions());
    // With suggestions, row 0 becomes current and fills Change To through the connection above.
    // With none, Change To gets the word itself, so Change keeps the word unless it is edited.
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
    else
        m_changeTo->setText(word);
    // Focus plus a full selection let the user type a replacement straight over the proposed text.
    m_changeTo->setFocus();
    m_changeTo->selectAll();
}
