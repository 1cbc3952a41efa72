#pragma once

#include "work_orders/DescriptionText.h"
#include "work_orders/WorkersTime.h"

#include <QObject>
#include <QString>

class EntryScreen;
class EntryScreenHost;
class MainContext;
class QAction;
struct EntryScreenControls;
class QPlainTextEdit;
class QWidget;

// The main window's time, hours and cost boxes and its two work descriptions: what typing,
// leaving, clicking and F7 do there. It lives as a child of the main window, beside the entry
// screen; the case and punctuation menus reach it through of().
class WorkOrderTexts final : public QObject
{
    Q_OBJECT

public:
    static WorkOrderTexts& install(EntryScreenHost& host, EntryScreen& entry);
    static WorkOrderTexts* of(const QObject& mainWindow);

    // The description choices ticked on the main window's menu.
    DescriptionText::Case textCase() const;
    DescriptionText::Punctuation punctuation() const;

    // `strString` in sentence case, written into its own description box.
    void MakeSentenceCaseWorkToBEDone(const QString& strString);
    void MakeSentenceCaseWorkDone(const QString& strString);

    // The leave rules of the two descriptions; the case and punctuation menus run both after a
    // change, so that the texts shown follow at once.
    void txtWorkOrderToBeDone_LostFocus();
    void txtCompletedWork_LostFocus();
    // The case or punctuation menus changed: both descriptions are reshaped, quietly.
    void reapplyTextFormat();

    void txtTimeLabels_LostFocus(int index);
    void txtTotalManHours_LostFocus();
    void txtCostofmainRepair_LostFocus();

    // F7 in a description: the spell check of that box.
    void mnuSpellCheckWorkToBeDon_Click();
    void mnuSpellCheckWorkDon_Click();

    // Opens the workers' time window; `box` gets the focus back when the order is not stored.
    void openWorkers(QWidget* box);
    void showWorkersSaved(qint64 orderId, const WorkersTime::Sheet& saved);

private:
    WorkOrderTexts(EntryScreenHost& host, EntryScreen& entry);

    void wireTimes();
    void wireDescriptions();
    void wireOpeners();
    const EntryScreenControls& ui() const;
    void spellCheck(QPlainTextEdit* box);
    void descriptionClicked();
    static bool ticked(const QAction* item);
    void focusBox(QWidget* box);

    EntryScreenHost& m_host;
    EntryScreen& m_entry;
    MainContext& m_main;
    QWidget& m_window;
    // The description choices' menu items, found once when installed.
    const QAction* m_upperCase;
    const QAction* m_sentenceCase;
    const QAction* m_autoPunctuation;
};
