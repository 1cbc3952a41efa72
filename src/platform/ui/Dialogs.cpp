#include "platform/ui/Dialogs.h"

#include "platform/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

QtDialogs& realDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

Dialogs* s_current = nullptr;
QString s_applicationTitle;

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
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

Dialogs& Dialogs::instance()
{
    return s_current ? *s_current : realDialogs();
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

MsgAnswer QtDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QMessageBox box(ownerWindow());
    box.setWindowTitle(effectiveTitle(title));
    // The program's texts are plain: a "<" in a unit name must not turn the box into HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(qtIcon(icon));
    const QList<MsgAnswer> answers = answersOf(buttons);
    for (MsgAnswer a : answers)
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(answers.first()));
    if (answers.contains(MsgAnswer::vbCancel))
        box.setEscapeButton(standardButton(MsgAnswer::vbCancel));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonMap& m : kButtonMap)
        if (m.button == clicked && answers.contains(m.answer))
            return m.answer;
    // Closed without a button: the box's way out is Cancel, or its only button.
    return answers.contains(MsgAnswer::vbCancel) ? MsgAnswer::vbCancel : answers.last();
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                            bool* cancelled)
{
    QInputDialog dialog(ownerWindow());
    dialog.setWindowTitle(effectiveTitle(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (cancelled)
        *cancelled = !accepted;
    return accepted ? dialog.textValue() : QString();
}

long QtDialogs::pickColour(long initialColour, const QString& title)
{
    QColorDialog dialog(colourOf(initialColour), ownerWindow());
    dialog.setWindowTitle(title.isEmpty() ? QColorDialog::tr("Select Color") : title);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return numberOf(dialog.selectedColor());
}

QString QtDialogs::openFile(const QString& title, const QString& startFolder, const QString& filter)
{
    return QFileDialog::getOpenFileName(ownerWindow(), effectiveTitle(title), startFolder, qtFileFilter(filter));
}

QString QtDialogs::saveFile(const QString& title, const QString& startPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(ownerWindow(), effectiveTitle(title), startPath, qtFileFilter(filter));
}

QString QtDialogs::pickFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(ownerWindow(), effectiveTitle(title), startFolder);
}

bool QtDialogs::spelling(SpellingSession& session)
{
    if (session.atEnd())
        return true;
    SpellingDialog dialog(session, ownerWindow());
    const bool completed = dialog.exec() == QDialog::Accepted;
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
    return completed;
}
