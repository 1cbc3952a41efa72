/*
 * Connects the main window's preference menu items to handlers that update the stored settings,
 * the shared main context and the window. A PreferenceMenus object is a child of the window under
 * a fixed object name, so of() can find it and installPreferenceMenus attaches at most one per
 * window. It reaches the window only through the MainWindow callbacks (action lookup, choice read
 * and write, the days-open notice and the background colour), which installPreferenceMenus fills
 * in. Items that act like radio buttons (font size, box print, case format, punctuation, days
 * open, currency) share one handler built by group(), which ticks the chosen item, stores its
 * value and then runs a per-group follow-up. The other items have their own click handlers, and
 * most of these end by handing focus back through focusSink.
 */
#include "shell/PreferenceMenus.h"

#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QAction>
#include <QSqlQuery>

namespace {

// A blank line between two paragraphs of a message box.
const QString CrLf2 = QStringLiteral("\r\n\r\n");


// Position matters: the item at index i stores i + 1 as CurrencyType and passes Money::Currency(i
// + 1), so mnuEuro at index 2 stores "3". currency() reads the ticked item back through the same
// order.
const QStringList CurrencyItems{QStringLiteral("mnuUSCanadianDollar"), QStringLiteral("mnuBritishPound"), QStringLiteral("mnuEuro"),
                                QStringLiteral("Mnunone"),             QStringLiteral("mnuSaudiArabia"),  QStringLiteral("mnuSouthAfricaCurrency"),
                                QStringLiteral("mnuSwedishKrona")};
// Indexes 0 and 1 (upper case, sentence case) signal a description format change in afterFormat;
// index 2 (none) does not.
const QStringList FormatItems{QStringLiteral("mnuFormatUppercase"), QStringLiteral("mnuFormatSentenceCase"), QStringLiteral("MnuFormatNone")};
const QStringList PunctuationItems{QStringLiteral("mnuAutoPunctuation"), QStringLiteral("mnuManualPunctuation")};

// The billing box captions have room for this many characters.
constexpr int BillingCaptionLength = 28;

} // namespace

// The window is the QObject parent, so this object is destroyed with it. The menus are connected
// here, once, so any action the window lacks at construction is never connected.
PreferenceMenus::PreferenceMenus(MainContext& main, MainWindow window)
    : QObject(window.window)
    , m_main(main)
    , m_window(std::move(window))
{
    setObjectName(QStringLiteral("PreferenceMenus"));
    connectItems();
}

PreferenceMenus* PreferenceMenus::of(const QObject& window)
{
    // Only direct children are searched, which matches the parent that the constructor sets.
    return window.findChild<PreferenceMenus*>(QStringLiteral("PreferenceMenus"), Qt::FindDirectChildrenOnly);
}

// Returns the 1-based position of the first ticked currency item, the same number stored in
// CurrencyType. It returns nullopt when no item is ticked, for example when a damaged setting left
// the whole group unticked.
std::optional<int> PreferenceMenus::currency() const
{
    for (int i = 0; i < CurrencyItems.size(); ++i) {
        const QAction* a = m_window.action(CurrencyItems.at(i));
        if (a && a->isChecked())
            return i + 1;
    }
    return std::nullopt;
}

void PreferenceMenus::connectItems()
{
    // Each action name is paired with its click handler. A name the window cannot find is skipped
    // without notice.
    const std::pair<const char*, void (PreferenceMenus::*)()> commands[] = {
        {"mnuChangeColor", &PreferenceMenus::mnuChangeColor_Click},
        {"mnuAutoComplete", &PreferenceMenus::mnuAutoComplete_Click},
        {"mnuBillingSystem", &PreferenceMenus::mnuBillingSystem_Click},
        {"mnuChangeResidentCopy", &PreferenceMenus::mnuChangeResidentCopy_Click},
        {"mnuIncludePhoneNumber", &PreferenceMenus::mnuIncludePhoneNumber_Click},
        {"mnuAutoFormatPhoneNumber", &PreferenceMenus::mnuAutoFormatPhoneNumber_Click},
        {"mnuChangeDateFormat", &PreferenceMenus::mnuChangeDateFormat_Click},
        {"mnuDupeWorkOrderCheck", &PreferenceMenus::mnuDupeWorkOrderCheck_Click},
    };
    for (const auto& [name, handler] : commands) {
        if (QAction* a = m_window.action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    }

    // The second list holds what is stored for the item at the same index. For example, MnuBoxOff
    // stores "2" under BoxPrint and mnuFontsize14 stores "14" under WOFontSize.
    group({QStringLiteral("mnuFontsize10"), QStringLiteral("mnuFontsize12"), QStringLiteral("mnuFontsize14")},
          {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14")}, ShellKeys::WOFontSize, &PreferenceMenus::afterNothing);
    group({QStringLiteral("mnuBoxOn"), QStringLiteral("MnuBoxOff")}, {QStringLiteral("1"), QStringLiteral("2")}, ShellKeys::BoxPrint,
          &PreferenceMenus::afterFocusSink);
    group(FormatItems, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, ShellKeys::FormatCase,
          &PreferenceMenus::afterFormat);
    group(PunctuationItems, {QStringLiteral("1"), QStringLiteral("2")}, ShellKeys::Punctuation, &PreferenceMenus::afterPunctuation);
    // "Include first day" stores "1" and "Don't include" stores "0", the value that number() later
    // reads back as daysOpen.
    group({QStringLiteral("mnuIncludefirstDay"), QStringLiteral("mnuDontIncludeFirstDay")}, {QStringLiteral("1"), QStringLiteral("0")},
          ShellKeys::DaysOpen, &PreferenceMenus::afterDaysOpen);
    group(CurrencyItems,
          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
           QStringLiteral("7")},
          CommonKeys::CurrencyType, &PreferenceMenus::afterCurrency);
}

// Items and values must line up one for one, since values.at(i) is read for each item found. Each
// connection captures the whole item list and its own index, so a click can untick its siblings
// even though the list itself is not kept.
void PreferenceMenus::group(const QStringList& items, const QStringList& values, const Settings::Key& key,
                            void (PreferenceMenus::*after)(int index))
{
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = m_window.action(items.at(i));
        if (!a)
            continue;
        const QString value = values.at(i);
        connect(a, &QAction::triggered, this, [this, items, i, value, key, after] {
            // The load may have left the whole group unticked (a damaged value); a click ticks
            // exactly the item chosen.
            for (int j = 0; j < items.size(); ++j) {
                if (QAction* other = m_window.action(items.at(j))) {
                    other->setCheckable(true);
                    other->setChecked(j == i);
                }
            }
            // The follow-up runs after the value is stored, so anything it triggers reads the new
            // setting.
            Settings::put(key, value);
            (this->*after)(i);
        });
    }
}

// The follow-up for font size: storing the value is all a click does.
void PreferenceMenus::afterNothing(int) {}

void PreferenceMenus::afterFocusSink(int)
{
    // The follow-up for box printing: only focus moves.
    m_main.focusSink();
}

void PreferenceMenus::afterCurrency(int index)
{
    // index + 1 is the same number just stored, so the running currency and the setting agree.
    m_main.setCurrency(Money::Currency(index + 1));
    m_main.focusSink();
}

void PreferenceMenus::afterFormat(int index)
{
    // Only upper case and sentence case reformat descriptions; "none" leaves existing text as it
    // is.
    if (index == 0 || index == 1)
        Q_EMIT m_main.changes().descriptionFormatChanged();
    m_main.focusSink();
}

void PreferenceMenus::afterPunctuation(int index)
{
    // Only automatic punctuation signals a format change; switching to manual leaves existing text
    // unchanged.
    if (index == 0)
        Q_EMIT m_main.changes().descriptionFormatChanged();
    m_main.focusSink();
}

void PreferenceMenus::afterDaysOpen(int)
{
    // The window is told after the new value is stored, so it can recompute Days Open from it.
    m_window.daysOpenChoiceChanged();
    m_main.focusSink();
}

// ---- colour --------------------------------------------------------------------------------------

void PreferenceMenus::mnuChangeColor_Click()
{
    // Open windows copied the old colour when they loaded; they take the new one when next opened.
    WindowRegistry& windows = WindowRegistry::instance();
    // A negative colour from the picker means no colour was chosen, and nothing is changed.
    windows.unloadForSearch();
    const long colour = Dialogs::instance().pickColour(m_main.backgroundColor);
    if (colour < 0) {
        m_main.focusSink();
        return;
    }
    // Only the low 24 bits are kept, for both the window and the stored setting. For example,
    // 0x1FF0000 becomes 0xFF0000.
    m_window.setBackgroundColour(colour & 0xFFFFFF);
    Settings::put(CommonKeys::BackgroundColor, QString::number(colour & 0xFFFFFF));
    m_main.focusSink();
}

// ---- caption toggles -----------------------------------------------------------------------------

void PreferenceMenus::mnuAutoComplete_Click()
{
    // Nothing changes when the window cannot say which way the caption reads. Otherwise the
    // flipped choice's return value is what gets stored under the key.
    if (const std::optional<bool> on = m_window.choice(MenuChoice::AutoComplete))
        Settings::put(ShellKeys::AutoComplete, m_window.setChoice(MenuChoice::AutoComplete, !*on));
    m_main.focusSink();
}

void PreferenceMenus::mnuBillingSystem_Click()
{
    Dialogs& d = Dialogs::instance();
    // The choice is optional: nullopt equals neither false nor true, so an unrecognised caption
    // changes nothing and only focus moves.
    const std::optional<bool> shown = m_window.choice(MenuChoice::BillingBoxes);
    // Built from the current labels, so the messages name the boxes as they read before any rename
    // below.
    const QString both = m_main.strBilling + QStringLiteral(", and ") + m_main.strFollowUp;
    if (shown == false) {
        // Turning the boxes on stores the caption first, then explains the rule and offers to
        // rename both boxes. Turning them off stores only the caption.
        Settings::put(ShellKeys::BillingMenuText, m_window.setChoice(MenuChoice::BillingBoxes, true));
        d.msgBox(QStringLiteral("Enabling this feature will require the user to place a check mark on the ") + both
                     + QStringLiteral(" fields before you can place a date into the completed date field. When you scroll to prior work "
                                      "orders with a completed date already entered and ")
                     + both + QStringLiteral(" not checked you will be notified."),
                 MsgButtons::OKOnly, MsgIcon::Information, m_main.strBilling);
        if (d.msgBox(QStringLiteral("Would You like to change the text for the ") + both + QStringLiteral(" fields?"), MsgButtons::YesNo,
                     MsgIcon::None, QStringLiteral("Make Field Name Change?"))
            == MsgAnswer::vbYes) {
            // The user is asked for each box in turn. A blank answer keeps that label, and a
            // longer one is cut to BillingCaptionLength (28) characters.
            for (const MainContext::LabelField field : {MainContext::LabelField::Billing, MainContext::LabelField::FollowUp}) {
                const QString label = m_main.labelText(field);
                const QString answer = d.inputBox(QStringLiteral("Enter the text you would like to appear in the ") + label
                                                      + QStringLiteral(" check box. There is limited room so it's your responsibility to "
                                                                       "ensure it fits."),
                                                  QStringLiteral("Enter New ") + label + QStringLiteral(" Label Text"))
                                           .trimmed();
                // The box, its tip, the name the messages use and the setting all take it.
                if (!answer.isEmpty())
                    m_main.setLabelText(field, answer.left(BillingCaptionLength));
            }
        }
    } else if (shown == true) {
        Settings::put(ShellKeys::BillingMenuText, m_window.setChoice(MenuChoice::BillingBoxes, false));
    }
    m_main.focusSink();
}

void PreferenceMenus::mnuChangeResidentCopy_Click()
{
    // Returns with no message, no change and no focus move when the caption cannot be read. A true
    // result means the report now says CUSTOMER COPY, so the message announces the switch to
    // RESIDENT COPY before the flip.
    const std::optional<bool> customer = m_window.choice(MenuChoice::CustomerCopy);
    if (!customer)
        return;
    if (*customer)
        Dialogs::instance().msgBox(QStringLiteral("You have changed the CUSTOMER COPY Label on the work order report to RESIDENT COPY."),
                                   MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("CUSTOMER COPY LABEL CHANGED"));
    else
        Dialogs::instance().msgBox(QStringLiteral("You have changed the RESIDENT COPY Label on the work order report to CUSTOMER COPY."),
                                   MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("RESIDENT COPY LABEL CHANGED"));
    Settings::put(ShellKeys::ResidentCopyLabel, m_window.setChoice(MenuChoice::CustomerCopy, !*customer));
}

void PreferenceMenus::mnuIncludePhoneNumber_Click()
{
    if (const std::optional<bool> on = m_window.choice(MenuChoice::PhoneWithCompanyName))
        Settings::put(ShellKeys::PhoneWithCompanyName, m_window.setChoice(MenuChoice::PhoneWithCompanyName, !*on));
    m_main.focusSink();
}

void PreferenceMenus::mnuAutoFormatPhoneNumber_Click()
{
    // This item stores the literal "ON" or "OFF", matching the key's default, instead of the
    // caption that setChoice returns.
    const std::optional<bool> on = m_window.choice(MenuChoice::PhoneAutoFormat);
    const QString tail = QStringLiteral(" This setting will be saved on this computer. If this software is networked you must make this "
                                        "change on all computers. Only new Phone numbers entered will be changed.");
    if (on == false) {
        Dialogs::instance().msgBox(QStringLiteral("You have turned ON the Auto format Phone Number function.") + CrLf2
                                       + QStringLiteral("For users who are in America this option is desirable and is the default for "
                                                        "this application.")
                                       + tail,
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Phone Number Auto format - ON"));
        m_window.setChoice(MenuChoice::PhoneAutoFormat, true);
        Settings::put(ShellKeys::AutoPhoneNumber, QStringLiteral("ON"));
    } else if (on == true) {
        Dialogs::instance().msgBox(QStringLiteral("You have turned OFF the Auto format Phone Number function.") + CrLf2
                                       + QStringLiteral("For users who are outside America with a different phone number format this "
                                                        "option is desirable.")
                                       + tail,
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Phone Number Auto format - OFF"));
        m_window.setChoice(MenuChoice::PhoneAutoFormat, false);
        Settings::put(ShellKeys::AutoPhoneNumber, QStringLiteral("OFF"));
    }
    m_main.focusSink();
}

// ---- date format ---------------------------------------------------------------------------------

namespace {

// SQL over one stored date column: 1 where its text (10 characters, "/" at 3 and 6) reads as a
// date only with the day first (`dayFirst`) or only with the month first, or `either` way (day
// and month both 12 or less and not the same, so the switch changes its meaning).
QString datesRead(const char* column, bool dayFirst, bool either)
{
    // COALESCE turns a NULL date into '', which fails the length test. a is characters 1–2 and b
    // is characters 4–5. Text that is not digits casts to 0 and fails every BETWEEN. Example:
    // "25/12/2026" reads day first only (month b = 12, day a = 25). "03/04/2026" matches only with
    // either set. "04/04/2026" matches nothing, because it reads the same both ways.
    const QString c = QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
    const QString a = QStringLiteral("CAST(substr(%1, 1, 2) AS INTEGER)").arg(c);
    const QString b = QStringLiteral("CAST(substr(%1, 4, 2) AS INTEGER)").arg(c);
    const QString shape = QStringLiteral("(length(%1) = 10 AND substr(%1, 3, 1) = '/' AND substr(%1, 6, 1) = '/' AND ").arg(c);
    if (either)
        return shape + QStringLiteral("%1 BETWEEN 1 AND 12 AND %2 BETWEEN 1 AND 12 AND %1 <> %2)").arg(a, b);
    const QString& month = dayFirst ? b : a;
    const QString& day = dayFirst ? a : b;
    return shape + QStringLiteral("%1 BETWEEN 1 AND 12 AND %2 BETWEEN 13 AND 31)").arg(month, day);
}

QString anyDateRead(bool dayFirst, bool either)
{
    QStringList parts;
    for (const char* c : {"DateEntered", "DateCompleted", "Future2"})
        parts << datesRead(c, dayFirst, either);
    // A row counts when any of its three date columns matches.
    return u'(' + parts.join(QStringLiteral(" OR ")) + u')';
}

} // namespace

// Each SUM adds up a 0-or-1 condition per row, so it counts rows, and COALESCE turns the NULL sum
// of an empty table into 0. The second count keeps rows with no date that reads one way in either
// pattern but at least one date that reads both ways. Example: a row holding only "03/04/2026"
// counts there; a row holding "25/12/2026" counts as written day first.
PreferenceMenus::DatedOrders PreferenceMenus::datedOrders(Database& conn, DateText::Pattern from)
{
    // Only a date that reads one way alone shows how it was written ("12/25/2026" month first);
    // an order with none such but a date like 03/04 is counted apart, as either way.
    const bool dayFirst = from == DateText::Pattern::DayFirst;
    const QString written = anyDateRead(dayFirst, false);
    const QString other = anyDateRead(!dayFirst, false);
    const QString either = anyDateRead(dayFirst, true);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(NOT %1 AND NOT %2 AND %3), 0) FROM Tickwell")
                                .arg(written, other, either));
    DatedOrders n;
    // When there is no result row, both counts stay at zero.
    if (q.next()) {
        n.written = q.value(0).toInt();
        n.eitherWay = q.value(1).toInt();
    }
    return n;
}

bool PreferenceMenus::confirmDateSwitch(const QString& to)
{
    // Stored dates are text in the pattern of the day they were typed, and they are read in the
    // pattern now in force: orders written in it change what their dates mean at a switch.
    DatedOrders dated;
    // When the connection is closed or the query raises VbError, nothing is counted, so the switch
    // goes ahead without this question.
    try {
        if (m_main.conn.isOpen())
            dated = datedOrders(m_main.conn, m_main.dateFormat());
    } catch (const VbError&) {
        dated = {};
    }
    // When no order holds a date whose meaning could change, no question is asked and the switch
    // is allowed.
    if (dated.written == 0 && dated.eitherWay == 0)
        return true;
    const QString from = m_main.strDateFormat;
    // Singular or plural verb. Example: 1 written and 2 either way gives "1 work order on file
    // holds dates written as MM/DD/YYYY, and 2 more hold dates that read either way."
    const auto hold = [](int n) { return n == 1 ? QStringLiteral(" holds") : QStringLiteral(" hold"); };
    const QString eitherWay = dated.eitherWay == 0 ? QString()
                                                   : QStringLiteral(", and ") + QString::number(dated.eitherWay) + QStringLiteral(" more")
                                                         + hold(dated.eitherWay) + QStringLiteral(" dates that read either way");
    const QString orders = QString::number(dated.written)
                           + (dated.written == 1 ? QStringLiteral(" work order on file") : QStringLiteral(" work orders on file"));
    return Dialogs::instance().msgBox(orders + hold(dated.written) + QStringLiteral(" dates written as ") + from
                                          + eitherWay + QStringLiteral(". After the change they are read as ") + to
                                          + QStringLiteral(", so a date such as 03/04 changes its meaning, and Days Open, alerts and "
                                                           "date reports may be wrong for them.")
                                          + CrLf2 + QStringLiteral("Change the date format to ") + to + QStringLiteral(" anyway?"),
                                      MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Change Date Format?"))
        == MsgAnswer::vbYes;
}

void PreferenceMenus::mnuChangeDateFormat_Click()
{
    // The format toggles: month first becomes day first, and any other pattern becomes month
    // first.
    const DateText::Pattern before = m_main.dateFormat();
    const QString tail = QStringLiteral(" This setting will be saved on this computer. If this software is networked you must make this "
                                        "change on all computers. Only new dates will be changed.");
    const bool toDayFirst = before == DateText::Pattern::MonthFirst;
    const QString to = toDayFirst ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("MM/DD/YYYY");
    if (confirmDateSwitch(to)) {
        if (toDayFirst)
            Dialogs::instance().msgBox(
                QStringLiteral("You have Changed the Date format to DD/MM/YYYY.") + CrLf2
                    + QStringLiteral("For users who are outside America with a different Date format this option is desirable.") + tail
                    + QStringLiteral(" The Three Day report function will now be disabled."),
                MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Date format DD/MM/YYYY"));
        else
            Dialogs::instance().msgBox(
                QStringLiteral("You have Changed the Date function to MM/DD/YYYY.") + CrLf2
                    + QStringLiteral("For users who are in America this option is desirable and is the default for this application.")
                    + tail + QStringLiteral(" The Three Day report functions will now be enabled."),
                MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("Date format MM/DD/YYYY"));
        // The setting stores the pattern's text, such as "DD/MM/YYYY". When the user declines the
        // warning, neither the setting nor the context changes and only focus moves.
        Settings::put(CommonKeys::DateFormat, to);
        // The main window redraws the menu, the three-day item and its title; the windows that
        // keep dates in text convert them.
        m_main.setDateFormat(toDayFirst ? DateText::Pattern::DayFirst : DateText::Pattern::MonthFirst);
    }
    m_main.focusSink();
}

// ---- duplicate check -----------------------------------------------------------------------------

void PreferenceMenus::mnuDupeWorkOrderCheck_Click()
{
    // When the window has no such item, nothing changes and focus is not moved.
    QAction* item = m_window.action(QStringLiteral("mnuDupeWorkOrderCheck"));
    if (!item)
        return;
    const QString fields = QStringLiteral("Name, Phone Number, ") + m_main.strSpecialInfoLabel + QStringLiteral(", and ")
                         + m_main.strBackChargeLabel;
    // The click has already flipped a checkable item; the flag says what was in force.
    const bool turnOff = m_main.blDupeCheck;
    // The tick is set from the flag, not from what the click left behind, so the menu and the flag
    // stay in step even when the item was not checkable before.
    item->setCheckable(true);
    item->setChecked(!turnOff);
    m_main.blDupeCheck = !turnOff;
    // "True" and "False" are the texts settingFlag reads back at the next start.
    Settings::put(ShellKeys::DupeCheck, turnOff ? QStringLiteral("False") : QStringLiteral("True"));
    if (turnOff)
        Dialogs::instance().msgBox(
            QStringLiteral("Turning off the Duplicate Work Order Check will prevent Velmora Software from performing one of its most "
                           "Outstanding features of finding Duplicate Outstanding Work Orders. In addition you will not be able to "
                           "pre-populate the ")
                + fields
                + QStringLiteral(" fields with prior work order information. This option allows you to view and select prior data with the "
                                 "same ")
                + m_main.strLoadUnitNumberLabel + QStringLiteral(". Turning off this Option is not Recommended."),
            MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Velmora Software - Duplicate Work Order Check - OFF - Not Recommended"));
    else
        Dialogs::instance().msgBox(
            QStringLiteral("Velmora Software will now Check for Duplicate Outstanding Work Orders, and perform one of Velmoras most "
                           "Outstanding features. In addition you will be able to pre-populate the ")
                + fields
                + QStringLiteral(" fields with prior work order information.Turning on this option is highly Recommended."),
            MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Velmora Software - Duplicate Work Order Check - ON - Recommended"));
    m_main.focusSink();
}

void installPreferenceMenus(Form1& main)
{
    // A second call for the same window returns here, so the menu items are never connected twice.
    if (PreferenceMenus::of(main))
        return;
    PreferenceMenus::MainWindow window;
    window.window = &main;
    // The callbacks capture the window by reference. PreferenceMenus is created as the window's
    // child, so Qt destroys it together with the window.
    window.action = [&main](const QString& name) { return main.action(name); };
    window.choice = [&main](MenuChoice c) { return main.choice(c); };
    window.setChoice = [&main](MenuChoice c, bool on) { return main.setChoice(c, on); };
    window.daysOpenChoiceChanged = [&main] { main.daysOpenChoiceChanged(); };
    window.setBackgroundColour = [&main](long colour) { main.setBackgroundColour(colour); };
    new PreferenceMenus(main, std::move(window));
}
