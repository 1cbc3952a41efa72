#pragma once

#include <QHash>

class Form1;
class QAction;

// How many receivers each menu command has: taken right after the layout is built, then given
// to greyOutUnwired() once every part has connected its commands.
QHash<QAction*, int> menuReceivers(const Form1& main);
// A command whose part of the program is not built yet is shown greyed out rather than doing
// nothing when chosen.
void greyOutUnwired(const QHash<QAction*, int>& before);
