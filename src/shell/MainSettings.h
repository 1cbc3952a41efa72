#pragma once

#include <QString>

// The preferences the main window's load turns into the running program's shared context,
// read from section "Startupvalues" with their defaults. A stored text that is not a number
// where a number is expected falls back to the default, so a damaged setting never stops the
// program from opening.
struct MainSettings
{
    QString strCompanyName, strCompanyAddress, strCompanyCity, strCompanyState, strCompanyStateFull, strCompanyCounty,
        strCompanyZip, strCompanyPhone, strCompanyFax;
    QString strBackupDrive;
    int bytReportSection = 1;
    int bytExitConfirmation = 1;
    QString strLoadUnitNumberLabel;
    int bytVistaOS = 0;
    QString residentCopyCaption;
    QString categoryAddress;
    QString multipleProperty;
    int navToolSetting = 0;
    int punctuation = 1;
    int formatCase = 1;
    int boxPrint = 1;
    int woFontSize = 10;
    int daysOpen = 1;
    QString strMoveInLabel;
    QString billingMenuText;
    QString printWithoutDialogCaption;
    QString phoneWithCompanyCaption;
    QString strPriorityWorkOrderLabel;
    QString autoComplete;
    QString strSpecialInfoLabel;
    QString strBilling;
    QString strFollowUp;
    QString strBackChargeLabel;
    QString inkSaver;
    QString autoPhoneNumber;
    QString strDateFormat;
    QString strWorkOrderMessage;
    long backgroundColor = 0;
    QString alertCheckStartUp;
    bool blDupeCheck = true;
    int currencyType = 1;

    bool isMultipleProperty() const;
};

// Reads every key in the load's order: a key that cannot be read stops the load at the same
// place, with what was read before it in effect.
MainSettings readMainSettings();
// The background colour key alone, for windows that can exist before the main window.
long readBackgroundColour();

// Number and flag conversions of stored texts, with the fallback used above.
int settingNumber(const QString& text, int fallback);
bool settingFlag(const QString& text, bool fallback);
