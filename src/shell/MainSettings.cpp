/*
 * Reads the start-up preferences into a MainSettings value through three small readers: raw text,
 * text whose empty value gives way to the key's default, and a number. settingNumber and
 * settingFlag turn stored text into an int or a bool and return the caller's fallback when the
 * text does not parse, so a damaged value gives the default instead of an error. readMainSettings
 * reads each key once, in a fixed order, and readBackgroundColour serves both it and callers that
 * need only the colour.
 */
#include "shell/MainSettings.h"

#include "shell/Keys.h"

#include <cmath>

namespace {

QString text(const Settings::Key& key)
{
    return Settings::get(key);
}

// Keys whose stored empty text is replaced by the default.
QString nonEmpty(const Settings::Key& key)
{
    const QString v = Settings::get(key);
    return v.isEmpty() ? Settings::defaultOf(key) : v;
}

int number(const Settings::Key& key)
{
    // The key's default is parsed first, with 0 as its own fallback, and then serves as the
    // fallback for the stored text. Example: stored "abc" with default "10" gives 10; stored " 12
    // " gives 12; a default that is not a number makes a bad stored value read as 0.
    return settingNumber(Settings::get(key), settingNumber(Settings::defaultOf(key), 0));
}

} // namespace

int settingNumber(const QString& text, int fallback)
{
    bool ok = false;
    // The text is trimmed and parsed as a double, so "12.5" is accepted and qRound turns it into
    // 13, where a plain integer parse would reject it.
    const double d = text.trimmed().toDouble(&ok);
    // "nan" and "inf" parse as numbers; neither has an int value.
    if (!ok || !std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        return fallback;
    return int(qRound(d));
}

bool settingFlag(const QString& text, bool fallback)
{
    const QString t = text.trimmed();
    // "True" and "False" match in any case and around blanks. Other text counts as true when it
    // parses to a nonzero number ("-1" and "inf" give true, "0" gives false). "nan" and words such
    // as "yes" give the fallback.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && !std::isnan(d) ? d != 0 : fallback;
}

bool MainSettings::isMultipleProperty() const
{
    // Any stored caption other than the key's default caption counts as multiple-property support.
    return multipleProperty != Settings::defaultOf(ShellKeys::MultipleProperty);
}

long readBackgroundColour()
{
    // Parsed by number(), so a damaged colour reads as the key's default, or as 0 when that
    // default is not a number.
    return number(CommonKeys::BackgroundColor);
}

MainSettings readMainSettings()
{
    // Each field's own initial value in MainSettings is overwritten here, so the key's default,
    // not the struct's initial value, decides what a missing setting becomes. The duplicate check
    // alone goes through settingFlag and falls back to true.
    MainSettings s;
    s.strCompanyName = text(CommonKeys::CompanyName);
    s.strCompanyAddress = text(CommonKeys::CompanyAddress);
    s.strCompanyCity = text(CommonKeys::CompanyCity);
    s.strCompanyState = text(CommonKeys::CompanyState);
    s.strCompanyStateFull = text(CommonKeys::CompanyStateFull);
    s.strCompanyCounty = text(CommonKeys::CompanyCounty);
    s.strCompanyZip = text(CommonKeys::CompanyZip);
    s.strCompanyPhone = text(CommonKeys::CompanyPhone);
    s.strCompanyFax = text(CommonKeys::CompanyFax);
    s.strBackupDrive = text(CommonKeys::BackupDrive);
    s.bytReportSection = number(CommonKeys::ReportSection);
    s.bytExitConfirmation = number(ShellKeys::ExitConfirmation);
    s.strLoadUnitNumberLabel = text(ShellKeys::UnitNumberLabel);
    s.bytVistaOS = number(CommonKeys::VistaOS);
    s.residentCopyCaption = text(ShellKeys::ResidentCopyLabel);
    s.categoryAddress = text(CommonKeys::CategoryAddress);
    s.multipleProperty = text(ShellKeys::MultipleProperty);
    s.navToolSetting = number(ShellKeys::NavToolSetting);
    s.punctuation = number(ShellKeys::Punctuation);
    s.formatCase = number(ShellKeys::FormatCase);
    s.boxPrint = number(ShellKeys::BoxPrint);
    s.woFontSize = number(ShellKeys::WOFontSize);
    s.daysOpen = number(ShellKeys::DaysOpen);
    s.strMoveInLabel = nonEmpty(ShellKeys::MoveInLabel);
    s.billingMenuText = text(ShellKeys::BillingMenuText);
    s.printWithoutDialogCaption = nonEmpty(CommonKeys::PrintWithoutDialog);
    s.phoneWithCompanyCaption = text(ShellKeys::PhoneWithCompanyName);
    s.strPriorityWorkOrderLabel = nonEmpty(ShellKeys::PriorityLabel);
    s.autoComplete = text(ShellKeys::AutoComplete);
    s.strSpecialInfoLabel = nonEmpty(ShellKeys::SpecialInfoLabel);
    s.strBilling = nonEmpty(ShellKeys::Billing);
    s.strFollowUp = nonEmpty(ShellKeys::FollowUp);
    s.strBackChargeLabel = nonEmpty(ShellKeys::BackChargeLabel);
    s.inkSaver = text(CommonKeys::InkSaver);
    s.autoPhoneNumber = text(ShellKeys::AutoPhoneNumber);
    s.strDateFormat = text(CommonKeys::DateFormat);
    s.strWorkOrderMessage = text(CommonKeys::WorkOrderMessage);
    s.backgroundColor = readBackgroundColour();
    s.alertCheckStartUp = text(CommonKeys::AlertCheckStartUp);
    s.blDupeCheck = settingFlag(Settings::get(ShellKeys::DupeCheck), true);
    s.currencyType = number(CommonKeys::CurrencyType);
    return s;
}
