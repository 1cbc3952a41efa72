/*
 * Registers factories for the three phone book windows and connects the main window's contacts
 * action to the command. The command brings a visible Form5 to the front; otherwise it shows Form7
 * when the lock applies, or Form5 when it does not.
 */
#include "phonebook/PhoneBookCommands.h"

#include "phonebook/Form5.h"
#include "phonebook/Form6.h"
#include "phonebook/Form7.h"
#include "phonebook/PhoneBook.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QAction>

void installPhoneBook(Form1& main)
{
    WindowRegistry& windows = WindowRegistry::instance();
    // The factories keep main as its MainContext, so main must outlive every window they create.
    MainContext& context = main;
    windows.registerWindow(QStringLiteral("Form5"), [&context] { return new Form5(context); });
    windows.registerWindow(QStringLiteral("Form6"), [&context] { return new Form6(context); });
    windows.registerWindow(QStringLiteral("Form7"), [&context] { return new Form7(context); });
    if (QAction* a = main.action(QStringLiteral("mnuContacts")))
        QObject::connect(a, &QAction::triggered, &main, [] { mnuContacts_Click(); });
}

void mnuContacts_Click()
{
    WindowRegistry& windows = WindowRegistry::instance();
    // An open, visible phone book gets the focus back and skips the lock check. A hidden one goes
    // through it again.
    if (auto* open = windows.find<Form5>(QStringLiteral("Form5")); open && open->isVisible()) {
        open->raise();
        open->focusBox();
        return;
    }
    windows.show(PhoneBook::opensThroughLogIn() ? QStringLiteral("Form7") : QStringLiteral("Form5"));
}
