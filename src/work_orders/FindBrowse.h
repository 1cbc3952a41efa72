#pragma once

#include <QObject>
#include <QString>

class EntryScreen;
class EntryScreenHost;
class MainContext;
struct EntryScreenControls;

// Finding and browsing on the main window: Find Work Order, Find By Unit Number with the
// same-unit spinner UpDown2, Move First and Move Last, previous and next (buttons and the Left
// and Right keys of the focus sink), and Move Out Unit. The browse always stands on the order
// the screen shows; a search that finds nothing leaves both where they were.
class FindBrowse final : public QObject
{
    Q_OBJECT

public:
    // Connects the commands of the main window; the entry screen installs it, and is what it
    // shows each order through.
    static FindBrowse& install(EntryScreenHost& main, EntryScreen& entry);
    static FindBrowse* of(const QObject& mainWindow);

    QString strFindUnitNumber;

    void mnuFindWorkOrder_Click();
    void mnuFindUnitNumber_Click();
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void MnuMoveFirst_Click();
    void MnuMoveLast_Click();
    void cmdMovePrevious_Click();
    void cmdMoveNext_Click();
    void MnuMOveOutUnit_Click();

    // The extra-workers picture Image2 with its tip, and the status bar's property, for the order
    // shown: run whenever the number, the property or add mode changes, and by every fillfields.
    void followShownOrder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FindBrowse(EntryScreenHost& main, EntryScreen& entry);
    void wire();
    void unloadFindWindows();
    void step(bool forward);
    void afterFind();
    QString unitLabel() const;

    const EntryScreenControls& ui() const;

    EntryScreenHost& m_host;
    EntryScreen& m_entry;
    MainContext& m_main;
};
