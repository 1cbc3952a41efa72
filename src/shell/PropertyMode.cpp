/*
 * Switches the main window between single- and multiple-property mode and opens the property
 * switch window Form22. A PropertyMode object lives as a child of the main window. Its constructor
 * connects the two menu actions when the window has them, watches the property box for
 * double-clicks, and registers how Form22 is built so the window registry can create it on demand.
 * The menu and a double-click in multiple mode both take the same opening path, which first
 * unloads the properties editor Form21.
 */
#include "shell/PropertyMode.h"

#include "common/reports/ReportWindow.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form22.h"
#include "shell/Keys.h"

#include <QAction>
#include <QEvent>

namespace {

// The stored setting holds one of these captions: the one that switches back out of the mode just
// chosen.
const QString ToMultiple = QStringLiteral("Switch To Multiple Property Support");
const QString ToSingle = QStringLiteral("Switch To Single Property Support");

} // namespace

PropertyMode::PropertyMode(Form1& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("PropertyMode"));
    if (QAction* a = main.action(QStringLiteral("mnuMultipleAndSingleProperty")))
        connect(a, &QAction::triggered, this, &PropertyMode::mnuMultipleAndSingleProperty_Click);
    if (QAction* a = main.action(QStringLiteral("mnuChangeToProperty")))
        connect(a, &QAction::triggered, this, &PropertyMode::mnuChangeToProperty_Click);
    if (QWidget* box = main.propertyBox())
        box->installEventFilter(this);
    Form1* owner = &main;
    WindowRegistry::instance().registerWindow(QStringLiteral("Form22"), [owner] { return new Form22(*owner); });
}

void PropertyMode::mnuMultipleAndSingleProperty_Click()
{
    Dialogs& dialogs = Dialogs::instance();
    // The new mode is the opposite of the window's current one. Turning multiple mode on stores
    // ToSingle, and turning it off stores ToMultiple, before the window is updated.
    const bool turnOn = !m_main.isMultipleProperty();
    Settings::put(ShellKeys::MultipleProperty, turnOn ? ToSingle : ToMultiple);
    m_main.setMultipleProperty(turnOn);   // the main window shows the mode's menus, box and status
    if (turnOn) {
        dialogs.msgBox(QStringLiteral("You have enabled support for Multiple Properties. You can create as many different Properties, "
                                      "Companies, or Departments as you need. Click Create & Edit Company/Property Information under "
                                      "the Settings menu to create your different properties. When you need to switch to another "
                                      "property click Change To Another Property under the Settings menu.\r\n\r\nRemember when you are "
                                      "running Velmora in Multiple Property mode all reports will only display records that have been "
                                      "created or saved with the property that you are currently working with. All others will not be "
                                      "displayed."),
                       MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Read Me - Multiple Properties Mode"));
    } else {
        dialogs.msgBox(QStringLiteral("You have enabled Single Property support. This is the default setting for Velmora Software. This "
                                      "settings is for those who only need to manage one property or company."),
                       MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Read Me - Single Property Mode"));
    }
    // Focus goes to the main window's focus sink once the message is closed, whichever mode was
    // chosen.
    m_main.focusSink();
}

void PropertyMode::mnuChangeToProperty_Click()
{
    WindowRegistry& registry = WindowRegistry::instance();
    // The editor stays while a new property is typed in it: that row is saved or cancelled there.
    if (!registry.unload(QStringLiteral("Form21"))) {
        registry.show(QStringLiteral("Form21"));
        return;
    }
    registry.show(QStringLiteral("Form22"));
}

bool PropertyMode::eventFilter(QObject* watched, QEvent* event)
{
    // Only the property box has this filter installed. A double-click there in multiple mode opens
    // the switch path and is consumed; in single mode every event passes on unchanged.
    if (event->type() == QEvent::MouseButtonDblClick && m_main.isMultipleProperty()) {
        mnuChangeToProperty_Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void installPropertyMode(Form1& main)
{
    ReportCaptions::add(QStringLiteral("ALL Companies \\ Properties"), QStringLiteral("Form22"), QStringLiteral("Text18"));
    // The check stops a second call from making a second PropertyMode, which would connect each
    // menu action twice.
    if (!main.findChild<PropertyMode*>(QString(), Qt::FindDirectChildrenOnly))
        new PropertyMode(main);
}
