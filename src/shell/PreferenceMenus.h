#pragma once

#include "platform/DateText.h"
#include "platform/Settings.h"

#include <QObject>
#include <QString>

#include <optional>

class Database;
class Form1;

// The preference menus of the main window (Settings and Settings > Properties): the caption
// toggles, the ticked groups and the colour. Every click stores its choice at once; what shows
// on screen changes at once too. The load sets the menus from the stored values; this only
// answers the clicks.
class PreferenceMenus final : public QObject
{
    Q_OBJECT

public:
    explicit PreferenceMenus(Form1& main);

    // The menus of that main window; nullptr before installPreferenceMenus().
    static PreferenceMenus* of(const Form1& main);

    // The choices as the ticked items give them, for the windows that read them.
    // Currency: 1 to 7 as CurrencyType stores it; none when no item is ticked.
    static std::optional<int> currency(const Form1& main);
    static int textCase(const Form1& main);      // format$: 1 upper, 2 sentence, 3 none
    static int punctuation(const Form1& main);   // 1 automatic, 2 manual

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

    Form1& m_main;
};

// Connects the preference menus of the main window. Called once from its construction.
void installPreferenceMenus(Form1& main);
