/*
 * Maps the CategoryAddress setting to a mode and back, derives the captions that name the mode,
 * and switches it. Only toggle writes the setting, and only when multiple-property mode is off.
 */
#include "common/CategoryMode.h"

#include "platform/Settings.h"
#include "common/Keys.h"

namespace CategoryMode {

Mode fromSetting(const QString& value)
{
    // Only the exact text Category selects Category mode; an empty value, another case such as
    // "category" or any other text gives Address.
    return value == QLatin1String("Category") ? Mode::Category : Mode::Address;
}

QString settingValue(Mode mode)
{
    return mode == Mode::Category ? QStringLiteral("Category") : QStringLiteral("Address");
}

QString labelCaption(Mode mode)
{
    // The label shows the same word the setting stores.
    return settingValue(mode);
}

QString categoryToolTip(Mode mode)
{
    return QStringLiteral("Add any ") + labelCaption(mode) + QStringLiteral(" here");
}

QString menuCaption(Mode mode)
{
    return mode == Mode::Category ? QStringLiteral("Change To Address Mode") : QStringLiteral("Change To Category Mode");
}

Switch toggle(Mode current, bool multipleProperty)
{
    Switch s;
    s.mode = current;
    // In multiple-property mode the current mode comes back with changed false, so nothing is
    // stored.
    if (multipleProperty) {
        s.notice = QStringLiteral("You are currently using the Multiple Property Support feature. The only way to change to, or from "
                                  "Category Mode is to Click on the Settings menu option then Properties then Create & Edit "
                                  "Company/Properties Information. After making the change you should restart Velmora on this "
                                  "computer.");
        s.noticeTitle = QStringLiteral("Notice");
        return s;
    }
    s.changed = true;
    s.mode = current == Mode::Category ? Mode::Address : Mode::Category;
    // The new mode is stored before returning, so anything that reads the setting afterwards sees
    // it.
    Settings::put(CommonKeys::CategoryAddress, settingValue(s.mode));
    return s;
}

} // namespace CategoryMode
