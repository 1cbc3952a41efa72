#include "platform/ui/Dialogs.h"

#include "platform/ui/Widgets.h"

#include "platform/AnsiText.h"
#include "platform/RunningWork.h"
#include "platform/Settings.h"
#include "platform/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QWindow>

#include <utility>

namespace {

QtDialogs& realDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

Dialogs* s_current = nullptr;
QString s_applicationTitle;

// A real box on screen, with what to note when it is ended unanswered (empty: nothing).
struct OpenBox {
    QPointer<QDialog> box;
    QString note;
};
QList<OpenBox> s_open;
bool s_held = false;
QStringList s_unsaid;

void noteUnsaid(const QString& note)
{
    qWarning("Not said while the program ended: %s", qPrintable(note));
    s_unsaid << note;
}

QString plainAnswer(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::vbOK: return QStringLiteral("OK");
    case MsgAnswer::vbCancel: return QStringLiteral("Cancel");
    case MsgAnswer::vbAbort: return QStringLiteral("Abort");
    case MsgAnswer::vbRetry: return QStringLiteral("Retry");
    case MsgAnswer::vbIgnore: return QStringLiteral("Ignore");
    case MsgAnswer::vbYes: return QStringLiteral("Yes");
    case MsgAnswer::vbNo: return QStringLiteral("No");
    }
    return QString();
}

// "Title: text", and for a question what was taken for its answer; `how` is "not asked" (held
// back) or "not answered" (ended while it was up).
QString boxNote(const QString& title, const QString& text, MsgButtons buttons, const char* how)
{
    const QString head = Dialogs::effectiveTitle(title) + QStringLiteral(": ") + text;
    if (!Dialogs::hasSeveralButtons(buttons))
        return head;
    return head + QStringLiteral(" (") + QLatin1String(how) + QStringLiteral("; taken as ") + plainAnswer(Dialogs::wayOut(buttons))
        + QStringLiteral(")");
}

// Ends a box still up unanswered, noting what it would have said.
void endBox(const QPointer<QDialog>& box, const QString& note)
{
    if (!box || !box->isVisible())
        return;
    if (!note.isEmpty())
        noteUnsaid(note);
    box->done(QDialog::Rejected);
}

// A box made for one question, deleted when the question returns, unless the window it belongs
// to went while it was up and took it along.
template <class Box>
class OwnedBox
{
public:
    explicit OwnedBox(Box* box) : m_box(box) {}
    ~OwnedBox() { delete m_box.data(); }
    OwnedBox(const OwnedBox&) = delete;
    OwnedBox& operator=(const OwnedBox&) = delete;
    Box* operator->() const { return m_box.data(); }
    Box& operator*() const { return *m_box; }
    bool alive() const { return !m_box.isNull(); }

    // Runs the box modal while it is listed as open; the dialog's result (Rejected when it went).
    int exec(const QString& note = QString())
    {
        const QPointer<QDialog> box(m_box.data());
        const Dialogs::OwnerKept owner;
        s_open.append(OpenBox{box, note});
        const RunningWork listed(QStringLiteral("box ") + m_box->windowTitle(), [box, note] { endBox(box, note); });
        const int result = m_box->exec();
        s_open.removeIf([&](const OpenBox& o) { return o.box == box || !o.box; });
        return alive() ? result : int(QDialog::Rejected);
    }

private:
    QPointer<Box> m_box;
};

// Answers every box with its way out and shows nothing, while boxes are held back.
class HeldDialogs final : public Dialogs
{
public:
    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon, const QString& title) override
    {
        noteUnsaid(boxNote(title, text, buttons, "not asked"));
        return wayOut(buttons);
    }
    QString inputBox(const QString& prompt, const QString& title, const QString&, bool* cancelled) override
    {
        noteUnsaid(effectiveTitle(title) + QStringLiteral(": ") + prompt + QStringLiteral(" (not asked; nothing entered)"));
        if (cancelled)
            *cancelled = true;
        return QString();
    }
    long pickColour(long, const QString&) override { return -1; }
    QString openFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString pickFolder(const QString&, const QString&) override { return QString(); }
    bool spelling(SpellingSession&) override { return false; }
};

HeldDialogs& heldDialogs()
{
    static HeldDialogs dialogs;
    return dialogs;
}

// The window the program brought to the front last, while its request is outstanding: the window
// system grants it later, and a person may meanwhile click or type elsewhere.
class FrontWindow final : public QObject
{
public:
    void set(QWidget* window)
    {
        if (!window || !window->isVisible() || QApplication::activeWindow() == window) {
            end();
            return;
        }
        if (!m_window) {
            qApp->installEventFilter(this);
            m_focusWatch = connect(qApp, &QGuiApplication::focusWindowChanged, this, &FrontWindow::focusWindowChanged);
        }
        m_window = window;
    }

    QWidget* get()
    {
        if (m_window && !m_window->isVisible())
            end();
        return m_window;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (watched->isWidgetType() && !isOrOver(static_cast<QWidget*>(watched)->window()))
                end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The front window itself, or a box of it.
    bool isOrOver(const QWidget* window) const
    {
        for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            if (w == m_window)
                return true;
        return false;
    }

    void focusWindowChanged(QWindow* window)
    {
        if (!window || !m_window)
            return;
        // Granted: from now on the active window says it. Another window than it or its boxes:
        // the person (or the window system) turned elsewhere.
        const QWindow* front = m_window->windowHandle();
        const QWindow* over = window->transientParent();
        while (over && over != front)
            over = over->transientParent();
        if (window == front || !over)
            end();
    }

    void end()
    {
        if (!m_window)
            return;
        m_window = nullptr;
        qApp->removeEventFilter(this);
        disconnect(m_focusWatch);
    }

    QPointer<QWidget> m_window;
    QMetaObject::Connection m_focusWatch;
};

// The windows on screen when each box still up was asked for: none of them closes until its box
// is answered, so that the code that asked goes on in a window that is still there (a screen
// reader presses a button under a box as readily as over it). The boxes themselves, and what
// opens over them, close as they like; so does every window on the program's way out.
class UnderBoxes final : public QObject
{
public:
    void push()
    {
        QList<QPointer<QWidget>> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                shown.append(w);
        }
        if (m_layers.isEmpty())
            qApp->installEventFilter(this);
        m_layers.append(shown);
    }
    void pop()
    {
        if (m_layers.isEmpty())
            return;
        m_layers.removeLast();
        if (m_layers.isEmpty())
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || s_held || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        for (const QList<QPointer<QWidget>>& layer : std::as_const(m_layers)) {
            if (layer.contains(static_cast<QWidget*>(watched))) {
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QList<QList<QPointer<QWidget>>> m_layers;
};

UnderBoxes& underBoxes()
{
    static UnderBoxes* under = new UnderBoxes;   // lives as long as the program's windows
    return *under;
}

FrontWindow& theFront()
{
    static FrontWindow* front = new FrontWindow;   // lives as long as the program's windows
    return *front;
}

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* front = theFront().get())
        return front;
    return QApplication::activeWindow();
}

struct ButtonMap {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

constexpr ButtonMap kButtonMap[] = {
    {QMessageBox::Ok, MsgAnswer::vbOK},       {QMessageBox::Cancel, MsgAnswer::vbCancel},
    {QMessageBox::Abort, MsgAnswer::vbAbort}, {QMessageBox::Retry, MsgAnswer::vbRetry},
    {QMessageBox::Ignore, MsgAnswer::vbIgnore}, {QMessageBox::Yes, MsgAnswer::vbYes},
    {QMessageBox::No, MsgAnswer::vbNo},
};

QList<MsgAnswer> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OKOnly: return {MsgAnswer::vbOK};
    case MsgButtons::OKCancel: return {MsgAnswer::vbOK, MsgAnswer::vbCancel};
    case MsgButtons::AbortRetryIgnore: return {MsgAnswer::vbAbort, MsgAnswer::vbRetry, MsgAnswer::vbIgnore};
    case MsgButtons::YesNoCancel: return {MsgAnswer::vbYes, MsgAnswer::vbNo, MsgAnswer::vbCancel};
    case MsgButtons::YesNo: return {MsgAnswer::vbYes, MsgAnswer::vbNo};
    case MsgButtons::RetryCancel: return {MsgAnswer::vbRetry, MsgAnswer::vbCancel};
    }
    return {MsgAnswer::vbOK};
}

QMessageBox::StandardButton standardButton(MsgAnswer answer)
{
    for (const ButtonMap& m : kButtonMap)
        if (m.answer == answer)
            return m.button;
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QColor colourOf(long number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

long numberOf(const QColor& colour)
{
    return long(colour.red()) | (long(colour.green()) << 8) | (long(colour.blue()) << 16);
}

} // namespace

void Dialogs::showFileNotices()
{
    // A file's lost characters are told on the thread that shows the boxes (a file written
    // elsewhere says nothing rather than open a box there).
    AnsiText::setUnheldNotice([](const QString& path, qsizetype count) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            Dialogs::instance().msgBox(AnsiText::unheldMessage(path, count), MsgButtons::OKOnly, MsgIcon::Exclamation,
                                       QStringLiteral("Characters Not Saved"));
    });
    // A preference that could not be saved is said once, on the thread that shows the boxes.
    Settings::setUnsavedNotice([](const QString& message) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            Dialogs::instance().msgBox(message, MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Settings Not Saved"));
    });
}

Dialogs::OwnerKept::OwnerKept()
{
    // Rules run without widgets too (a plain core application): then there is no window to keep.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_windowsKept = true;
    underBoxes().push();
    if (QWidget* front = QApplication::activeModalWidget() ? nullptr : theFront().get()) {
        m_window = front;
        m_focus = front->focusWidget();
        return;
    }
    m_focus = QApplication::focusWidget();
    // The window that holds the keyboard: a tool window counts as active with its owner, so the
    // active window alone may name the owner instead.
    const auto* focus = qobject_cast<QWidget*>(m_focus.data());
    m_window = focus && !QApplication::activeModalWidget() ? focus->window() : ownerWindow();
}

Dialogs::OwnerKept::~OwnerKept()
{
    if (m_windowsKept)
        underBoxes().pop();
    auto* window = qobject_cast<QWidget*>(m_window.data());
    auto* focus = qobject_cast<QWidget*>(m_focus.data());
    if (!window || !window->isVisible())
        return;
    if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return;   // another box is still up over it
    if (QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
        theFront().set(window);
    }
    if (focus && focus->window() == window && focus->isVisible() && !focus->hasFocus())
        focus->setFocus(Qt::OtherFocusReason);
}

void Dialogs::broughtToFront(QWidget* window)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        theFront().set(window);
}

Dialogs& Dialogs::instance()
{
    if (s_held)
        return heldDialogs();
    return s_current ? *s_current : realDialogs();
}

int Dialogs::openBoxes()
{
    s_open.removeIf([](const OpenBox& o) { return !o.box; });
    return int(s_open.size());
}

void Dialogs::endOpenBoxes()
{
    s_held = true;
    // Innermost first: an outer box's loop can only return after the inner ones have.
    const QList<OpenBox> open = s_open;
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        endBox(it->box, it->note);
}

void Dialogs::holdBoxes(bool held)
{
    s_held = held;
}

bool Dialogs::boxesHeld()
{
    return s_held;
}

int Dialogs::execBox(QDialog* box, const QString& note)
{
    OwnedBox<QDialog> owned(box);
    if (s_held) {
        noteUnsaid(note + QStringLiteral(" (not shown)"));
        return QDialog::Rejected;
    }
    return owned.exec(note + QStringLiteral(" (not answered; taken as Cancel)"));
}

QStringList Dialogs::takeUnsaid()
{
    return std::exchange(s_unsaid, QStringList());
}

MsgAnswer Dialogs::wayOut(MsgButtons buttons)
{
    const QList<MsgAnswer> answers = answersOf(buttons);
    return answers.contains(MsgAnswer::vbCancel) ? MsgAnswer::vbCancel : answers.last();
}

Dialogs* Dialogs::setInstance(Dialogs* dialogs)
{
    Dialogs* previous = s_current;
    s_current = dialogs;
    return previous;
}

void Dialogs::setApplicationTitle(const QString& title)
{
    s_applicationTitle = title;
}

void Dialogs::databaseError(const QString& what, const QString& reason, MsgIcon icon)
{
    instance().msgBox(what + QStringLiteral("\r\n\r\n") + reason, MsgButtons::OKOnly, icon, QStringLiteral("Database Error"));
}

QString Dialogs::effectiveTitle(const QString& title)
{
    if (!title.isEmpty())
        return title;
    return s_applicationTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : s_applicationTitle;
}

QString Dialogs::qtFileFilter(const QString& filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        const QString list = patterns.join(u' ');
        // "Files (*.txt)|*.txt" already names its patterns; Qt reads the last parentheses.
        if (text.endsWith(u')') && text.contains(u'('))
            filters << text.left(text.lastIndexOf(u'(')).trimmed() + QStringLiteral(" (") + list + u')';
        else
            filters << text + QStringLiteral(" (") + list + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool Dialogs::offers(MsgButtons buttons, MsgAnswer answer)
{
    return answersOf(buttons).contains(answer);
}

QString Dialogs::buttonsName(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OKOnly: return QStringLiteral("OK");
    case MsgButtons::OKCancel: return QStringLiteral("OKCancel");
    case MsgButtons::AbortRetryIgnore: return QStringLiteral("AbortRetryIgnore");
    case MsgButtons::YesNoCancel: return QStringLiteral("YesNoCancel");
    case MsgButtons::YesNo: return QStringLiteral("YesNo");
    case MsgButtons::RetryCancel: return QStringLiteral("RetryCancel");
    }
    return QString();
}

QString Dialogs::iconName(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QStringLiteral("none");
    case MsgIcon::Critical: return QStringLiteral("critical");
    case MsgIcon::Question: return QStringLiteral("question");
    case MsgIcon::Exclamation: return QStringLiteral("exclamation");
    case MsgIcon::Information: return QStringLiteral("information");
    }
    return QString();
}

QString Dialogs::answerName(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::vbOK: return QStringLiteral("vbOK");
    case MsgAnswer::vbCancel: return QStringLiteral("vbCancel");
    case MsgAnswer::vbAbort: return QStringLiteral("vbAbort");
    case MsgAnswer::vbRetry: return QStringLiteral("vbRetry");
    case MsgAnswer::vbIgnore: return QStringLiteral("vbIgnore");
    case MsgAnswer::vbYes: return QStringLiteral("vbYes");
    case MsgAnswer::vbNo: return QStringLiteral("vbNo");
    }
    return QString();
}

// Each real box asks whether boxes are held itself: a caller may have kept the real instance
// from before the hold began.
MsgAnswer QtDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    if (s_held)
        return heldDialogs().msgBox(text, buttons, icon, title);
    OwnedBox<QMessageBox> box(new QMessageBox(ownerWindow()));
    box->setWindowTitle(effectiveTitle(title));
    // The program's texts are plain: a "<" in a unit name must not turn the box into HTML.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(qtIcon(icon));
    const QList<MsgAnswer> answers = answersOf(buttons);
    for (MsgAnswer a : answers)
        box->addButton(standardButton(a));
    box->setDefaultButton(standardButton(answers.first()));
    if (answers.contains(MsgAnswer::vbCancel))
        box->setEscapeButton(standardButton(MsgAnswer::vbCancel));
    box.exec(hasSeveralButtons(buttons) ? boxNote(title, text, buttons, "not answered") : QString());
    if (!box.alive())
        return wayOut(buttons);
    const auto clicked = box->standardButton(box->clickedButton());
    for (const ButtonMap& m : kButtonMap)
        if (m.button == clicked && answers.contains(m.answer))
            return m.answer;
    // Closed without a button: the box's way out is Cancel, or its only button.
    return wayOut(buttons);
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                            bool* cancelled)
{
    if (s_held)
        return heldDialogs().inputBox(prompt, title, defaultText, cancelled);
    OwnedBox<QInputDialog> dialog(new QInputDialog(ownerWindow()));
    dialog->setWindowTitle(effectiveTitle(title));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    const bool accepted = dialog.exec(effectiveTitle(title) + QStringLiteral(": ") + prompt
                                      + QStringLiteral(" (not answered; nothing entered)"))
        == QDialog::Accepted;
    if (cancelled)
        *cancelled = !accepted;
    return accepted ? dialog->textValue() : QString();
}

long QtDialogs::pickColour(long initialColour, const QString& title)
{
    if (s_held)
        return heldDialogs().pickColour(initialColour, title);
    OwnedBox<QColorDialog> dialog(new QColorDialog(colourOf(initialColour), ownerWindow()));
    dialog->setWindowTitle(title.isEmpty() ? QColorDialog::tr("Select Color") : title);
    // Taller than a small screen: its colours scroll, OK and Cancel stay in view.
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (const QSize need = dialog->sizeHint(); buttons && Widgets::boundedToRoom(&*dialog, need) != need) {
        Widgets::holdOnScreenButtonsInView(&*dialog, buttons);
        Widgets::centreOnScreen(&*dialog, Widgets::Sizing::KeepSize);
    }
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return numberOf(dialog->selectedColor());
}

namespace {

QString pickFile(const QString& title, const QString& start, const QString& filter, QFileDialog::FileMode mode,
                 QFileDialog::AcceptMode accept)
{
    OwnedBox<QFileDialog> dialog(new QFileDialog(ownerWindow(), Dialogs::effectiveTitle(title), start, filter));
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

QString QtDialogs::openFile(const QString& title, const QString& startFolder, const QString& filter)
{
    if (s_held)
        return heldDialogs().openFile(title, startFolder, filter);
    return pickFile(title, startFolder, qtFileFilter(filter), QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(const QString& title, const QString& startPath, const QString& filter)
{
    if (s_held)
        return heldDialogs().saveFile(title, startPath, filter);
    return pickFile(title, startPath, qtFileFilter(filter), QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString QtDialogs::pickFolder(const QString& title, const QString& startFolder)
{
    if (s_held)
        return heldDialogs().pickFolder(title, startFolder);
    return pickFile(title, startFolder, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

bool QtDialogs::spelling(SpellingSession& session)
{
    if (s_held)
        return heldDialogs().spelling(session);
    if (session.atEnd())
        return true;
    OwnedBox<SpellingDialog> dialog(new SpellingDialog(session, ownerWindow()));
    const bool completed = dialog.exec() == QDialog::Accepted;
    if (dialog.alive() && dialog->failure())
        std::rethrow_exception(dialog->failure());
    return completed;
}
