#include "shell/MainSettings.h"

#include "platform/Settings.h"

namespace {

const QString Section = QStringLiteral("Startupvalues");

QString text(const char* key, const char* fallback)
{
    return Settings::get(Section, QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// Keys whose stored empty text is replaced by the default.
QString nonEmpty(const char* key, const char* fallback)
{
    const QString v = text(key, fallback);
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

int number(const char* key, int fallback)
{
    return settingNumber(Settings::get(Section, QString::fromLatin1(key), QString::number(fallback)), fallback);
}

} // namespace

int settingNumber(const QString& text, int fallback)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || d < -2147483648.0 || d > 2147483647.0)
        return fallback;
    return int(qRound(d));
}

bool settingFlag(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d != 0 : fallback;
}

bool MainSettings::isMultipleProperty() const
{
    return multipleProperty != QLatin1String(MainSettingsDefaults::SingleProperty);
}

long readBackgroundColour()
{
    return number("varBackGroundColor", int(MainSettingsDefaults::BackgroundColor));
}

MainSettings readMainSettings()
{
    MainSettings s;
    s.strCompanyName = text("strCompanyName", MainSettingsDefaults::CompanyName);
    s.strCompanyAddress = text("strCompanyAddress", "No Address Entered");
    s.strCompanyCity = text("strCompanyCity", "No City Entered");
    s.strCompanyState = text("strCompanyState", "No State Entered");
    s.strCompanyStateFull = text("strCompanyStateFull", "No State Entered");
    s.strCompanyCounty = text("strCompanyCounty", "No County Entered");
    s.strCompanyZip = text("strCompanyZip", "No Zip Entered");
    s.strCompanyPhone = text("strCompanyPhone", "");
    s.strCompanyFax = text("strCompanyFax", "");
    s.strBackupDrive = text("BackupDrive", "c:");
    s.bytReportSection = number("ReportSection", 1);
    s.bytExitConfirmation = number("ExitConfirmation", 1);
    s.strLoadUnitNumberLabel = text("UnitNumberLabel", MainSettingsDefaults::UnitNumberLabel);
    s.bytVistaOS = number("VistaOS", 0);
    s.residentCopyCaption = text("ResidentCopyWorkOrderLabel", "Change Customer Copy Label To Resident Copy");
    s.categoryAddress = text("CategoryAddress", "Category");
    s.multipleProperty = text("MultipleProperty", MainSettingsDefaults::SingleProperty);
    s.navToolSetting = number("NavToolSetting", 0);
    s.punctuation = number("Punctuation", 1);
    s.formatCase = number("format$", 1);
    s.boxPrint = number("BoxPrint", 1);
    s.woFontSize = number("WOFontSize", 10);
    s.daysOpen = number("DaysOpen", 1);
    s.strMoveInLabel = nonEmpty("MoveInInspectionLabel", "Move In Inspection");
    s.billingMenuText = text("BillingSystemMenuText", "Show Entered into Billing System");
    s.printWithoutDialogCaption = nonEmpty("strPrintWorkOrderWithoutDialog", "Print Work Order Without Printer Selection");
    s.phoneWithCompanyCaption = text("PhoneNumberWithCompanyName", "Include Phone Number With Company Name");
    s.strPriorityWorkOrderLabel = nonEmpty("strPriorityWorkOrderLabel", "Priority Work Order");
    s.autoComplete = text("AutoComplete", "Turn ON Auto Complete Feature");
    s.strSpecialInfoLabel = nonEmpty("SpecialInfoLabel", "Special Info");
    s.strBilling = nonEmpty("strBilling", "Entered into Billing System");
    s.strFollowUp = nonEmpty("strFollowUp", "Customer Follow Up");
    s.strBackChargeLabel = nonEmpty("BackChargeLabel", "Back Charge");
    s.inkSaver = text("InkSaver", "Turn Ink/Toner Saver ON");
    s.autoPhoneNumber = text("AutoPhoneNumber", "ON");
    s.strDateFormat = text("DateFormat", "MM/DD/YYYY");
    s.strWorkOrderMessage = text("strWorkOrderMessage", "Resident Message Not Setup.");
    s.backgroundColor = readBackgroundColour();
    s.alertCheckStartUp = text("strAlertCheckStartUp", "Off");
    s.blDupeCheck = settingFlag(Settings::get(Section, QStringLiteral("dupe"), QStringLiteral("True")), true);
    s.currencyType = number("CurrencyType", 1);
    return s;
}
