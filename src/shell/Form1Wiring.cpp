#include "shell/Form1Wiring.h"

#include "shell/Form1.h"

#include <QAction>
#include <QMenu>

namespace {

// QObject::receivers() is protected; a pointer to it taken through a derived class is not.
struct SignalPeek : QObject
{
    static int receiversOf(const QObject* o, const char* signal) { return (o->*(&SignalPeek::receivers))(signal); }
};

int receivers(const QAction* a)
{
    return SignalPeek::receiversOf(a, SIGNAL(triggered(bool))) + SignalPeek::receiversOf(a, SIGNAL(toggled(bool)));
}

} // namespace

QHash<QAction*, int> menuReceivers(const Form1& main)
{
    // The menus and groups that hold a command listen to it themselves; only what is added
    // after the layout is a handler.
    QHash<QAction*, int> counts;
    for (QAction* a : main.findChildren<QAction*>()) {
        if (!a->menu() && !a->isSeparator() && !a->objectName().isEmpty())
            counts.insert(a, receivers(a));
    }
    return counts;
}

void greyOutUnwired(const QHash<QAction*, int>& before)
{
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (receivers(it.key()) <= it.value()) {
            it.key()->setEnabled(false);
            it.key()->setProperty("twUnavailable", true);
            it.key()->setStatusTip(QStringLiteral("Not available in this version."));
        }
    }
}
