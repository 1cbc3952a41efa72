/*
 * Shows a report text in a viewer window that the window registry loads and shows under
 * ViewerName, and turns a double-click on a number into an offer to open that work order on the
 * main window. showReport unloads any open viewer before loading a new one, then gives it the
 * text, applies the caller's ReportView, sets the caption and shows it. The caption and the stored
 * view together decide whether numbers open work orders, what a keystroke tells the user, and
 * where the focus goes when the window closes.
 */
#include "common/reports/frmScreenForm.h"

#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "common/MainContext.h"
#include "common/Program.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The registry name under which unloadViewer and showReport unload and show the viewer; the
// constructor also sets it as the object name.
const QString ViewerName = QStringLiteral("frmScreenForm");

const QString TextTip = QStringLiteral("Double click the work order number to the right of the # sign to view in Edit mode");

// A new order on the main window is typed work that opening another order would throw away.
bool refusedWhileAdding(const MainContext& main, const QString& number)
{
    // Outside add mode no typed work is at risk, so the caller goes on to offer the order.
    if (!main.isAddMode())
        return false;
    Dialogs::instance().msgBox(QStringLiteral("A new work order is being entered. Save it or cancel it before you view Work Order record # ")
                                   + number + u'.',
                               MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("View Record # ") + number + u'?');
    return true;
}

} // namespace

frmScreenForm::frmScreenForm(QWidget* parent)
    : ReportWindow(Design{QStringLiteral("report.vlm"), QStringLiteral("rcPrintToScreen"), TextTip, QString(),
                          QStringLiteral("cmdCloseScreenPrint"), true, true, false},
                   parent)
{
    setObjectName(ViewerName);
    // The export button opens Report.csv of the temporary folder; a failure only shows a message,
    // and the search box gets the focus back either way.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString csv = Environment::tempFile(QStringLiteral("Report.csv"));
        if (!Shell::open(csv))
            Dialogs::instance().msgBox(QStringLiteral("The file ") + csv + QStringLiteral(" could not be opened."), MsgButtons::OKOnly,
                                       MsgIcon::Exclamation, Program::title());
        focusSearch();
    });
}

void frmScreenForm::unloadViewer()
{
    WindowRegistry::instance().unload(ViewerName);
}

frmScreenForm* frmScreenForm::showReport(const QString& caption, const ReportView& view)
{
    // The open viewer, if any, is unloaded before a new one is loaded for this report.
    unloadViewer();
    WindowRegistry& windows = WindowRegistry::instance();
    auto* viewer = windows.load<frmScreenForm>();
    // A null from load goes back to the caller, and nothing is shown.
    if (!viewer)
        return nullptr;
    // The text is opened before applyView, which then drops the text pointer from its own copy of
    // the view.
    viewer->openText(view.text);
    viewer->applyView(view);
    viewer->setWindowTitle(caption);
    windows.show(ViewerName);
    viewer->focusSearch();
    return viewer;
}

void frmScreenForm::applyView(const ReportView& view)
{
    m_view = view;
    m_view.text.reset();   // the text holds them while it needs them
    useReportFace();
    Label1->setVisible(view.hint);
    m_text->setToolTip(view.hint ? TextTip : QString());
    setExportShown(view.exportButton);
    setPrintFontSize(view.fontSize);
}

bool frmScreenForm::opensWorkOrders() const
{
    // Both must allow it: a caption that ReportCaptions bars turns the double-click off even when
    // workOrders is set.
    return m_view.workOrders && !ReportCaptions::isBarred(windowTitle());
}

void frmScreenForm::onWordDoubleClicked(int position)
{
    if (!opensWorkOrders())
        return;
    const QString token = numberAt(position);
    if (token.isEmpty())
        return;
    // toLongLong gives 0 for a token that does not parse, and the range check turns that away, as
    // it does a number above highestWorkOrder; a token "0042" gives 42.
    const qint64 value = token.toLongLong();
    if (value < 1 || value > highestWorkOrder())
        return;
    const WorkOrderLinks& links = workOrderLinks();
    // Without the main window there is nothing to open the order in.
    if (!links.main)
        return;
    const QString n = QString::number(value);   // leading zeros go
    if (refusedWhileAdding(*links.main, n))
        return;
    if (Dialogs::instance().msgBox(QStringLiteral("Would you like to view Work Order record # ") + n, MsgButtons::YesNo, MsgIcon::None,
                                   QStringLiteral("View Record # ") + n + u'?')
        != MsgAnswer::vbYes)
        return;
    if (links.open)
        links.open(n);
}

void frmScreenForm::onKeyTyped(QKeyEvent* event, bool* handled)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter repeats the search only when there is search text and the find button already reads
    // "&Next".
    if (enter && !txtSearch->text().isEmpty() && cmdFindText->text() == QLatin1String("&Next")) {
        *handled = true;
        cmdFindText->click();
        return;
    }
    // The caption may give its own notice: an empty one lets the key through with no message,
    // while no answer from the caption falls back to one of two standard notices, chosen by
    // whether the hint label is hidden.
    const std::optional<QString> own = ReportCaptions::typingNotice(windowTitle());
    if (own && own->isEmpty())
        return;   // no notice; the text is read-only all the same
    *handled = true;
    const QString notice = own                 ? *own
                           : Label1->isHidden() ? ReportCaptions::CannotType
                                                : QStringLiteral("You can't type in this area. You can only double click the Work Order # to go to that record.");
    Dialogs::instance().msgBox(notice, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Input Error"));
}

void frmScreenForm::onClose()
{
    close();
}

void frmScreenForm::closeEvent(QCloseEvent* event)
{
    // The focus is routed before the close is accepted, while the caption and the view can still
    // be read.
    routeFocus();
    event->accept();
}

void frmScreenForm::routeFocus()
{
    std::optional<ReportCaptions::FocusTarget> target = ReportCaptions::focusOnClose(windowTitle());
    // The caption's target comes first; the view's focusWindow is used only when the caption names
    // none.
    if (!target && !m_view.focusWindow.isEmpty())
        target = ReportCaptions::FocusTarget{m_view.focusWindow, m_view.focusControl};
    if (target) {
        // A window that is not open is not opened for this.
        QWidget* window = WindowRegistry::instance().find(target->window);
        if (!window || !window->isVisible())
            return;
        if (auto* box = window->findChild<QWidget*>(target->control)) {
            window->activateWindow();
            box->setFocus();
        }
        return;
    }
    // With no target at all, the main window is activated and its focus sink takes the focus.
    MainContext* main = workOrderLinks().main;
    if (!main)
        return;
    main->activate();
    main->focusSink();
}
