#pragma once

#include "common/MainContext.h"
#include "platform/DateText.h"
#include "platform/Settings.h"
#include "shell/MenuChoice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Database;
class Form1;
class QAction;

// The preference menus of the main window (Settings and Settings > Properties): the caption
// toggles, the ticked groups and the colour. Every click stores its choice at once; what shows
// on screen changes at once too. The load sets the menus from the stored values; this only
// answers the clicks.
class PreferenceMenus final : public QObject
{
    Q_OBJECT

public:
    // What the menus change of the main window beyond the shared context.
    struct MainWindow
    {
        QObject* window = nullptr;   // the owner of the menus
        std::function<QAction*(const QString& name)> action;
        std::function<std::optional<bool>(MenuChoice)> choice;   // none when the caption is neither
        std::function<QString(MenuChoice, bool on)> setChoice;   // the caption, which is what is stored
        std::function<void()> daysOpenChoiceChanged;
        std::function<void(long colour)> setBackgroundColour;
    };

    PreferenceMenus(MainContext& main, MainWindow window);

    // The menus of that main window; nullptr before installPreferenceMenus().
    static PreferenceMenus* of(const QObject& window);

    // The currency as the ticked item gives it: 1 to 7 as CurrencyType stores it; none when no
    // item is ticked.
    std::optional<int> currency() const;

    // Menu commands, public so a test can run one directly.
    void mnuChangeColor_Click();
    void mnuAutoComplete_Click();
    void mnuBillingSystem_Click();
    void mnuChangeResidentCopy_Click();
    void mnuIncludePhoneNumber_Click();
    void mnuAutoFormatPhoneNumber_Click();
    void mnuChangeDateFormat_Click();
    void mnuDupeWorkOrderCheck_Click();

    // The orders a switch away from `from` changes: those with a date that reads only in `from`
    // (written in it), and apart those whose dates read either way (03/04) and none only one way.
    struct DatedOrders
    {
        int written = 0;
        int eitherWay = 0;
    };
    static DatedOrders datedOrders(Database& conn, DateText::Pattern from);

private:
    void connectItems();
    void group(const QStringList& items, const QStringList& values, const Settings::Key& key,
               void (PreferenceMenus::*after)(int index));
    void afterFormat(int index);
    void afterCurrency(int index);
    void afterPunctuation(int index);
    void afterDaysOpen(int index);
    void afterFocusSink(int index);
    void afterNothing(int index);
    // The case and punctuation rules run on both descriptions, as leaving them would.
    // True when the user goes on with a switch that changes how stored dates are read.
    bool confirmDateSwitch(const QString& to);

    MainContext& m_main;
    const MainWindow m_window;
};

// Connects the preference menus of the main window. Called once from its construction.
void installPreferenceMenus(Form1& main);
