#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class SpellingSession;

// Every modal question the program asks goes through one seam: message boxes, input boxes,
// the colour picker and the file and folder pickers. Windows never build these boxes
// themselves, so tests can answer them from a script and read back every text a user saw.
// The system print dialog is not here; printing owns it.

// The button sets and icons of the platform's message box.
enum class MsgButtons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

// The button that answered a message box, with the platform's numbers.
enum class MsgAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The implementation every window uses; the real Qt one unless a test installed another.
    static Dialogs& instance();
    // Installs `dialogs` (nullptr goes back to the real one) and returns the one it replaces.
    static Dialogs* setInstance(Dialogs* dialogs);

    // An empty title shows the application's title, as the platform's boxes do: the one set
    // here, or else the application's display name.
    static void setApplicationTitle(const QString& title);
    virtual MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::OKOnly,
                             MsgIcon icon = MsgIcon::None, const QString& title = QString()) = 0;

    // From here on a preference that could not be saved ("Settings Not Saved") and a file that
    // lost characters ("Characters Not Saved") are said in a box; the program's start calls it.
    static void showFileNotices();

    // The box that says a database step failed: what failed, a blank line and the reason the
    // database gave, under "Database Error".
    static void databaseError(const QString& what, const QString& reason, MsgIcon icon = MsgIcon::Exclamation);

    // The text typed, or an empty text on Cancel; `cancelled` (when given) tells the two apart.
    virtual QString inputBox(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString(), bool* cancelled = nullptr) = 0;

    // Colours are the platform's numbers &H00BBGGRR; -1 when the user cancels.
    virtual long pickColour(long initialColour, const QString& title = QString()) = 0;

    // Filters are written the platform's way, "Text|*.gif|Other|*.txt;*.log"; Qt's own form
    // ("Text (*.gif);;Other (*.txt)") is taken as well. The chosen path, or empty on Cancel.
    virtual QString openFile(const QString& title, const QString& startFolder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& startPath, const QString& filter) = 0;
    virtual QString pickFolder(const QString& title, const QString& startFolder) = 0;

    // The spelling dialog over `session`: it stops at each word the session finds and lets the
    // user deal with it. True when the check ran to the end, false when the user cancelled it
    // (the changes made until then stay in the session).
    virtual bool spelling(SpellingSession& session) = 0;

    // ---- the way out ---------------------------------------------------------------------------
    // The program's exit must not close a window under a box's loop. It ends the boxes on screen
    // first (endOpenBoxes), so that their loops return, and closes the windows afterwards.
    //
    // Real boxes on screen now, of every kind here.
    static int openBoxes();
    // Ends every open box as its way out does (Cancel, or its last button); their loops return
    // once control goes back to them. A question ended so is noted as not answered. Holds boxes
    // back from then on (holdBoxes(true)).
    static void endOpenBoxes();
    // While held, no box shows, the scripted ones included: each returns its way out at once
    // (Cancel, the last button, an empty text, no choice) and its text is logged and noted.
    static void holdBoxes(bool held);
    static bool boxesHeld();
    // A dialog made elsewhere (the system's print dialog), run modal as one of the open boxes and
    // deleted afterwards: the way out ends it like the others, and while boxes are held it is not
    // shown at all. Rejected when it was not shown or went while it was up.
    static int execBox(QDialog* box, const QString& note);
    // The notes of the boxes held back or ended, in order, for whoever says them later; cleared.
    static QStringList takeUnsaid();
    // The answer of a box that nobody answered.
    static MsgAnswer wayOut(MsgButtons buttons);

    // The program has just brought `window` to the front. Until the window system makes it the
    // active window, or the person turns to another window, the boxes that follow belong to it:
    // answering them leaves it in front rather than bringing back the window that was active.
    static void broughtToFront(QWidget* window);

    // For as long as a box is up: when it goes, the window it came from is the active one again
    // (whatever the window manager picked in between), its keyboard where it was, so that the
    // box the caller names next really gets the keys. Meanwhile no window already on screen
    // closes (but on the program's way out): the code that asked goes on in its window.
    class OwnerKept final
    {
    public:
        OwnerKept();
        ~OwnerKept();
        OwnerKept(const OwnerKept&) = delete;
        OwnerKept& operator=(const OwnerKept&) = delete;

    private:
        QPointer<QObject> m_window;   // widgets
        QPointer<QObject> m_focus;
        bool m_windowsKept = false;
    };

    // Helpers shared by the implementations.
    static QString effectiveTitle(const QString& title);
    static QString qtFileFilter(const QString& filter);
    static bool hasSeveralButtons(MsgButtons buttons) { return buttons != MsgButtons::OKOnly; }
    static bool offers(MsgButtons buttons, MsgAnswer answer);
    static QString buttonsName(MsgButtons buttons);
    static QString iconName(MsgIcon icon);
    static QString answerName(MsgAnswer answer);

protected:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
};

// The real boxes: QMessageBox, QInputDialog, QColorDialog and QFileDialog, owned by the
// active window. Each is made on the heap and watched, so a box whose window goes while it is up
// goes with it and answers its way out.
class QtDialogs final : public Dialogs
{
public:
    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override;
    long pickColour(long initialColour, const QString& title) override;
    QString openFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& startPath, const QString& filter) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;
    bool spelling(SpellingSession& session) override;
};
