#pragma once

#include "common/Rights.h"
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/Recordset.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// What windows follow of the shared context. Emitted after the context holds the new value.
class ContextSignals final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // The date pattern was switched: texts stored in the old pattern outside work.mdb follow.
    void dateFormatChanged(DateText::Pattern from, DateText::Pattern to);
    // Another company or property was picked: its identity and message lines are in place.
    void companyChanged();
    void propertyChanged(const QString& property);
    void categoryModeChanged(bool addressMode);
    void multiplePropertyChanged(bool on);
    // The work-order section the print takes (1 entire ... 4 contractor).
    void reportSectionChanged(int section);
    void inkSaverChanged(bool on);
    void currencyChanged();
    void addModeChanged(bool on);
    // The case or punctuation choice changed: the descriptions on screen take it at once.
    void descriptionFormatChanged();
    // The exit step has closed the other windows and is about to close the database: work
    // still running for the program (queued e-mail notices) finishes now.
    void exiting();
};

// The shared context of the running program: the members every window may read and write, under
// the names the windows' rules use for them (so a rule reads the same here as in its window),
// and the modes as typed state. The main window is one; a test
// builds one over a fixture database and hands it to a window without starting the program.
// Windows take a MainContext& (or plain values), never the main window itself.
class MainContext
{
public:
    MainContext();
    virtual ~MainContext();
    MainContext(const MainContext&) = delete;
    MainContext& operator=(const MainContext&) = delete;

    // ---- shared members ------------------------------------------------------------------------
    QString strWorkOrderMessage;
    QString strCompanyName, strCompanyAddress, strCompanyCity, strCompanyState, strCompanyStateFull, strCompanyCounty,
        strCompanyZip, strCompanyPhone, strCompanyFax;
    QString strDateFormat = QStringLiteral("MM/DD/YYYY");
    QString strLoadUnitNumberLabel = QStringLiteral("Unit Number");
    QString strSecurityDepositMessageLine1, strSecurityDepositMessageLine2, strSecurityDepositMessageLine3;
    QString strPriorityWorkOrderLabel = QStringLiteral("Priority Work Order");
    QString strInvoiceMessage1, strInvoiceMessage2, strInvoiceMessage3, strInvoiceMessage4;
    QString strPOMessage1, strPOMessage2, strPOMessage3, strPOMessage4;
    QString strUnitNumber;
    bool blEmailTickwell = false;
    QString strAdminEmailAddress;
    QString strEmailOnceAddress;
    QString strBilling = QStringLiteral("Entered into Billing System"), strFollowUp = QStringLiteral("Customer Follow Up");
    bool blTurnOffUnitNumberCheck = false;
    QString strMoveInLabel = QStringLiteral("Move In Inspection"), strSpecialInfoLabel = QStringLiteral("Special Info"),
            strBackChargeLabel = QStringLiteral("Back Charge");
    int bytReportSection = 0;
    Database conn;
    bool LogMeOut = false;
    int bytTimerSelection = 0;

    std::unique_ptr<Recordset> rsBrowse;
    int intIdleSeconds = 0;
    int bytExitConfirmation = 0;
    int bytVistaOS = 0;
    QString strBackupDrive;
    bool blDupeCheck = false;
    bool blPersonManHoursOnly = false;
    long backgroundColor = backgroundOf(nullptr);   // until the load reads the setting
    // The colour a window copies as it loads; a fresh installation's when the main window is gone.
    static long backgroundOf(const MainContext* main);

    ContextSignals& changes() const { return *m_changes; }

    // ---- rights --------------------------------------------------------------------------------
    // What the logged-in user may do: everything when nobody logged in (protection off) or for
    // an administrator.
    using Right = Rights::Right;
    const Rights& rights() const { return m_rights; }
    virtual void setRights(const Rights& rights) { m_rights = rights; }
    bool userHas(Right right) const { return m_rights.allows(right); }

    // ---- modes ---------------------------------------------------------------------------------
    // Add mode: a new work order is being entered (the main window's New button says "&Cancel").
    bool isAddMode() const { return m_addMode; }
    void setAddMode(bool on);
    DateText::Pattern dateFormat() const { return DateText::patternOf(strDateFormat); }
    // Stores the pattern and tells the windows that follow it.
    void setDateFormat(DateText::Pattern pattern);
    bool isMultipleProperty() const { return m_multipleProperty; }
    void setMultipleProperty(bool on);
    // The work-order section the print takes: 1 entire, 2 top only, 3 bottom only, 4 contractor.
    void setReportSection(int section);
    // The company or property the program works for (the main window's property box shows it).
    // Each setter below stores the state and, when it changed, tells the windows that show it.
    const QString& currentProperty() const { return m_currentProperty; }
    void setCurrentProperty(const QString& property);
    // Category mode: the category box holds categories ("Category") or free addresses ("Address").
    bool isAddressMode() const { return m_addressMode; }
    void setAddressMode(bool on);
    // The ink and toner saver of the printed pages.
    bool inkSaverOn() const { return m_inkSaver; }
    void setInkSaver(bool on);
    // The currency amounts are written in; none when no currency is chosen.
    std::optional<Money::Currency> currency() const { return m_currency; }
    void setCurrency(std::optional<Money::Currency> currency);

    // The seven renamable field captions.
    enum class LabelField { UnitNumber, Priority, MoveIn, SpecialInfo, BackCharge, Billing, FollowUp };
    QString& labelText(LabelField field);
    const QString& labelText(LabelField field) const { return const_cast<MainContext*>(this)->labelText(field); }
    // Renames a field: the main window also stores it and redraws every caption naming it.
    virtual void setLabelText(LabelField field, const QString& text) { labelText(field) = text; }

    // ---- the running program -------------------------------------------------------------------
    // True once the exit step has begun: windows drop what they hold by their own rule. The exit
    // step sets it; a test sets it on a plain context.
    bool isExiting() const { return m_exiting; }
    void setExiting(bool on) { m_exiting = on; }
    // True while the program leaves with nobody to answer (idle log-out, shut-down, a signal).
    virtual bool isForcedExit() const { return false; }
    // Parks the focus on the main window's focus box (a window that closed hands it back).
    virtual void focusSink() {}
    // Brings the main window to the front, as a child window's close does.
    virtual void activate() {}
    // The main window's End command, greyed out while a window must be left by its own Exit.
    virtual void setExitAllowed(bool) {}
    // A new search or report ends the stepping through the last search's matches.
    virtual void hideSearchArrows() {}

private:
    std::unique_ptr<ContextSignals> m_changes;
    Rights m_rights;
    bool m_addMode = false;
    bool m_multipleProperty = false;
    bool m_addressMode = false;
    bool m_inkSaver = false;
    bool m_exiting = false;
    QString m_currentProperty;
    std::optional<Money::Currency> m_currency = Money::Currency::Dollar;
};
