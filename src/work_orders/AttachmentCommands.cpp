/*
 * Connects the main window to the order attachments. It registers the Form34 window, hooks the
 * Insert Picture menu to it, and catches double-clicks on the picture indicator. The indicator is
 * refreshed whenever the order-number text changes or Form34 reports an insert, and every refresh
 * path goes through fncGetCameraPicOnForm1.
 */
#include "work_orders/AttachmentCommands.h"

#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "work_orders/Attachments.h"
#include "work_orders/Form34.h"
#include "work_orders/WorkOrder.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QString shownNumber(const Form1& main)
{
    // Trimmed, so a number with spaces around it still finds its folder; empty when no order is
    // shown.
    return main.controls().txtWorkOrderNumber->text().trimmed();
}

// The double-click on the main window's picture indicator.
class IndicatorClicks final : public QObject
{
public:
    explicit IndicatorClicks(Form1& main)
        : QObject(&main)
        , m_main(main)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every double-click is consumed, even with no order number, so none reaches the indicator
        // itself.
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QString number = shownNumber(m_main);
            if (!number.isEmpty())
                Shell::open(Attachments::orderFolder(number));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Form1& m_main;
};

} // namespace

namespace AttachmentCommands {

void fncGetCameraPicOnForm1(Form1& main)
{
    const QString number = shownNumber(main);
    // Only a shown number whose folder exists makes the indicator visible; the tooltip is set
    // either way, even for an empty number.
    const bool has = !number.isEmpty() && Attachments::hasFolder(number);
    main.controls().image1->setVisible(has);
    main.controls().image1->setToolTip(Attachments::indicatorToolTip(number));
}

} // namespace AttachmentCommands

void installAttachmentCommands(Form1& main)
{
    WindowRegistry& windows = WindowRegistry::instance();
    Form1* mainPtr = &main;
    windows.registerWindow(QStringLiteral("Form34"), [mainPtr] {
        // The order id is read when the window is made, so Form34 works on the order shown at that
        // moment.
        auto* window = new Form34(*mainPtr, mainPtr->shownOrder().orderId);
        QObject::connect(window, &Form34::inserted, mainPtr, [mainPtr] { AttachmentCommands::fncGetCameraPicOnForm1(*mainPtr); });
        return window;
    });
    if (QAction* a = main.action(QStringLiteral("mnuInsertPicture")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("Form34")); });
    // The filter's parent is the main window, so the filter lives exactly as long as that window.
    main.controls().image1->installEventFilter(new IndicatorClicks(main));
    QObject::connect(main.controls().txtWorkOrderNumber, &QLineEdit::textChanged, &main,
                     [mainPtr] { AttachmentCommands::fncGetCameraPicOnForm1(*mainPtr); });
}
