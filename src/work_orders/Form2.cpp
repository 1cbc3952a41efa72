/*
 * Shows a report window that lists duplicate work orders. In add mode, a double-click on an order
 * number can open that order in place of the new one, through a callback the caller supplies.
 * showDupeList throws away any list already loaded in the window registry and builds a fresh one
 * around the given opener. It then sets the face, font size and caption before showing the window
 * and putting the focus in the search box. Typing in the text is refused with a message, and a
 * failed search empties the search box.
 */
#include "work_orders/Form2.h"

#include "common/MainContext.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QLineEdit>

namespace {

// Both the registry key and the object name, so showDupeList unloads any earlier list under this
// name before it registers and loads a new one.
const QString ListName = QStringLiteral("Form2");

} // namespace

Form2::Form2(MainContext& main, DupScreenOpener opener, QWidget* parent)
    : ReportWindow(Design{QStringLiteral("dupe.vlm"), QStringLiteral("rcDupeList"),
                          QStringLiteral("Double click the work order number to the right of the # sign to view in Edit mode. This Action "
                                         "will Cancel the New Work Order"),
                          QStringLiteral("Print Report"), QStringLiteral("Command2"), false, false},
                   parent)
    , m_main(main)
    , m_opener(std::move(opener))
{
    setObjectName(ListName);
}

Form2* Form2::showDupeList(MainContext& main, const QString& caption, DupScreenOpener opener, int fontSize)
{
    WindowRegistry& windows = WindowRegistry::instance();
    // Unloading first drops the old window and the opener it captured. The new factory then
    // captures the current opener; main is captured by reference, so it must outlive the window.
    windows.unload(ListName);
    windows.registerWindow(ListName, [&main, opener = std::move(opener)] { return new Form2(main, opener); });
    // Null when the registry loads nothing or something that isn't a Form2; in that case nothing
    // is shown and the caller gets nullptr.
    auto* list = qobject_cast<Form2*>(windows.load(ListName));
    if (!list)
        return nullptr;
    list->useReportFace();
    list->setPrintFontSize(fontSize);
    list->setWindowTitle(caption);
    windows.show(ListName);
    list->focusSearch();
    return list;
}

void Form2::onWordDoubleClicked(int position)
{
    // Outside add mode a double-click does nothing, because there is no new order to cancel.
    if (!m_main.isAddMode())
        return;
    const QString n = numberAt(position);   // as written, leading zeros and all
    if (n.isEmpty())
        return;
    // toLongLong gives 0 for text that isn't a number, so the range check rejects it. For example,
    // "00042" gives 42 and passes when highestWorkOrder() is at least 42, but the opener still
    // receives "00042" as written.
    const qint64 value = n.toLongLong();
    if (value < 1 || value > highestWorkOrder())
        return;
    if (Dialogs::instance().msgBox(QStringLiteral("Would you like to view Work Order record # ") + n
                                       + QStringLiteral(", and Cancel this new work order?"),
                                   MsgButtons::YesNo, MsgIcon::None, QStringLiteral("View Record # ") + n + u'?')
        != MsgAnswer::vbYes)
        return;
    // An empty opener makes a Yes answer do nothing.
    if (m_opener)
        m_opener(n);
}

// Every key is marked handled, so the report text can never be edited.
void Form2::onKeyTyped(QKeyEvent*, bool* handled)
{
    *handled = true;
    Dialogs::instance().msgBox(QStringLiteral("You can't type in this area. You can only double click the Work Order # to go to that record."),
                               MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Input Error"));
}

void Form2::onClose()
{
    focusSearch();
    close();
}

void Form2::onNotFound()
{
    Dialogs::instance().msgBox(QStringLiteral("Text Not Found."));
    // After a failed search the search box is emptied for the next try.
    txtSearch->clear();
}
