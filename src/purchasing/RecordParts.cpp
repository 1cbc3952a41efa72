/*
 * Holds what the record windows build the same way: the menu bar with Reports and the move items,
 * the back and next arrow row, a fixed centred size, opening records with a message on failure,
 * deleting, and their report view settings. Each helper works only on what it is passed and keeps
 * no state of its own.
 */
#include "purchasing/RecordParts.h"

#include "common/records/RecordWindow.h"
#include "common/reports/frmScreenForm.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace RecordParts {

Menus menuBar(RecordWindow* window, const char* reportsName)
{
    Menus m;
    m.bar = Widgets::named(new QMenuBar(window), "menuBar");
    m.reports = m.bar->addMenu(QStringLiteral("&Reports"));
    m.reports->menuAction()->setObjectName(QString::fromLatin1(reportsName));
    // The two disabled, untitled actions only space Reports apart from the move items; their
    // object names let them be found.
    for (const char* name : {"MnuSpace1", "MnuSpace2"}) {
        QAction* space = m.bar->addAction(QString());
        space->setObjectName(QString::fromLatin1(name));
        space->setEnabled(false);
    }
    m.moveFirst = m.bar->addAction(QStringLiteral("Move First"));
    m.moveFirst->setObjectName(QStringLiteral("mnuMoveFirst"));
    m.moveLast = m.bar->addAction(QStringLiteral("Move Last"));
    m.moveLast->setObjectName(QStringLiteral("mnuMoveLast"));
    return m;
}

void connectMoves(RecordWindow* window, const Menus& menus)
{
    // The browser is looked up when the item is triggered, so these can be connected before the
    // records are opened.
    QObject::connect(menus.moveFirst, &QAction::triggered, window, [window] { window->browser().moveFirst(); });
    QObject::connect(menus.moveLast, &QAction::triggered, window, [window] { window->browser().moveLast(); });
}

QHBoxLayout* arrowRow(QWidget* parent, QPushButton** back, const char* backName, QPushButton** next, const char* nextName,
                      QWidget* focusBox)
{
    *back = Widgets::button(parent, backName, QString(), "Click here to move to the previous record");
    (*back)->setIcon(parent->style()->standardIcon(QStyle::SP_ArrowLeft));
    *next = Widgets::button(parent, nextName, QString(), "Click here to move to the next record");
    (*next)->setIcon(parent->style()->standardIcon(QStyle::SP_ArrowRight));
    auto* row = new QHBoxLayout;
    // The stretches on both sides centre the arrows. The focus box goes after the right stretch,
    // at the row's end.
    row->addStretch();
    row->addWidget(*back);
    row->addWidget(*next);
    row->addStretch();
    row->addWidget(focusBox);
    return row;
}

void fixAndCentre(QWidget* window)
{
    // adjustSize runs first so sizeHint reflects the finished layout before the size is fixed.
    // Without a primary screen the window keeps its position.
    window->adjustSize();
    window->setFixedSize(window->sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void openRecords(RecordWindow* window, Database& db, const QString& what)
{
    Widgets::WaitCursor hourglass;
    try {
        window->browser().open(db);
    } catch (const VbError& e) {
        // The hourglass is released before the message so the box is not shown under a wait
        // cursor. Only VbError is caught; any other exception propagates.
        hourglass.release();
        // Say why rather than show an empty window as if the table had no rows.
        Dialogs::instance().msgBox(QStringLiteral("The ") + what + QStringLiteral(" could not be read from the database.\r\n\r\n")
                                       + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Database Error"));
    }
}

void removeShown(RecordWindow* window)
{
    RecordBrowser& records = window->browser();
    const Recordset* rs = records.recordset();
    // With no recordset or no rows, the focus moves to the focus box and remove is not called.
    if (!rs || rs->recordCount() == 0)
        records.focusBox();
    else
        records.remove();
}

ReportView listView(const QWidget* window, const QString& focusControl, int fontSize)
{
    ReportView view;
    view.workOrders = false;
    view.hint = false;
    view.fontSize = fontSize;
    view.focusWindow = window->objectName();
    view.focusControl = focusControl;
    return view;
}

} // namespace RecordParts
