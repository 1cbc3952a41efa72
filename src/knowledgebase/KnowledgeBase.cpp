/*
 * Registers factories for the four knowledge-base windows with the shared window registry, then
 * hooks the main window's knowledge-base menu item to open the list window. Each factory captures
 * the main context by pointer, so a window built later is built over the same context.
 */
#include "knowledgebase/KnowledgeBase.h"

#include "knowledgebase/Form40.h"
#include "knowledgebase/Form41.h"
#include "knowledgebase/Form42.h"
#include "knowledgebase/Form44.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QAction>

namespace KnowledgeBase {

void registerWindows(MainContext& main)
{
    MainContext* context = &main;
    WindowRegistry& windows = WindowRegistry::instance();
    windows.registerWindow(QStringLiteral("Form40"), [context] { return new Form40(*context); });
    windows.registerWindow(QStringLiteral("Form41"), [context] { return new Form41(*context); });
    windows.registerWindow(QStringLiteral("Form42"), [context] { return new Form42(*context); });
    windows.registerWindow(QStringLiteral("Form44"), [context] { return new Form44(*context); });
}

} // namespace KnowledgeBase

void installKnowledgeBase(Form1& main)
{
    using namespace KnowledgeBase;
    registerWindows(main);
    if (QAction* a = main.action(QStringLiteral("mnuKB"))) {
        QObject::connect(a, &QAction::triggered, &main, [&main] {
            // The list window is told on each opening whether the current user has administrator
            // rights; if the registry returns no list window, nothing is set.
            if (auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40"))))
                list->setAdministrator(main.userHas(MainContext::Right::Administrator));
        });
    }
}

