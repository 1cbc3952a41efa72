#pragma once

#include "reports/ScreeningReport.h"
#include "reports/SelectionTable.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Form1;
class MainContext;

// The screening reports of the main window: the 65 items under Reports > Print Reports with
// their prompts, "Screen By Category" (the picker Form33) and the unit phone list, and the
// engine call that writes a report and shows it in the report viewer.
//
// It lives as a child of the main window and holds the main window's screening values that only
// these reports use; `strUnitNumber` and `blPersonManHoursOnly` stay on the main window.
class ScreeningMenus final : public QObject
{
    Q_OBJECT

public:
    // The entry screen's field captions as they read now, which the reports print.
    struct Captions
    {
        QString unit, name, category;
    };
    // A child of `parent` (the main window), whose menu items installScreeningMenus() connects.
    ScreeningMenus(MainContext& main, std::function<Captions()> captions, QObject* parent);

    // The screening menus of that main window; nullptr before installScreeningMenus().
    static ScreeningMenus* of(const QObject& main);

    // The last values typed, upper-cased and trimmed; each prompt overwrites its own.
    QString strScreenAssignedTo;
    QString strScreenText;
    QString strScreenSpecialInfo;
    QString strScreenBackCharge;
    QString strFirstOrderNumber;
    QString strLastOrderNumber;

    // The engine: writes "report.vlm" and "Report.csv" for the title and shows the viewer with the
    // Excel button. With `kind` the caller's report is the one listed even when the user's labels
    // make its title equal to another's. Returns true when the viewer shows the report; on a failure
    // the message has been shown and no viewer opened. blPersonManHoursOnly is false afterwards.
    // A long report shows its first screen while the rest is still written, the user's input held
    // until the end. Asked while a report is still being written, it runs once that one is done
    // (and returns false).
    bool fncSuperReport(const QString& strReportName, bool blnWithCompleted, const QString& ReportUnitNumber,
                        bool ReportTotalManHours, const QString& ReportStartDate, const QString& ReportEndDate,
                        std::optional<ScreenReport> kind = std::nullopt);

    // What the reports print besides the rows, and the values titles and statements are built from,
    // as the main window holds them now.
    ScreeningFields fields() const;
    ScreeningValues values() const;

    // The date-range prompt as every range item asks it (variant D for the category picker). False
    // when the user left it empty or cancelled. With `restartFromCaller`, a start after the end
    // returns false and sets *restart instead of asking the dates again.
    enum class DatePrompt { D, D2, D3, D4, D5 };
    bool askDateRange(DatePrompt variant, QString& start, QString& end, bool* restart = nullptr);

    // Menu commands (public so a test can run one directly).
    void runItem(const QString& objectName);
    void mnuScreenPhoneNumber_Click();
    void mnuScreenByCategory_Click();

    // The mask rewrite of a date typed as digits: 12252012 gives 12/25/2012, 1052012 01/05/2012.
    // A text that is not a number comes back unchanged.
    static QString dateMask(const QString& typed);

private:
    bool showReport(const ScreeningRequest& request);
    void finish();   // normal pointer, focus to the main window's focus sink

    MainContext& m_main;
    std::function<Captions()> m_captions;
};

// Connects every screening menu item of the main window. Called once from its construction.
void installScreeningMenus(Form1& main);
