#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

class QDialog;

// The dialogs of a test: records every box in the order shown and answers from a script.
// It installs itself as Dialogs::instance() for its lifetime and puts the previous one back.
//
//     ScriptedDialogs dialogs;
//     dialogs.answer(MsgAnswer::vbNo);
//     ... click something that asks ...
//     QCOMPARE(dialogs.texts(), QStringList{u"Are you sure?"_s});
//     QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(u'\n')));
//
// By default a box answers at once. letEventsRun() makes each box wait as a real one would, with
// the program's events running (timers fire while the box is up); a box that the program closes
// in that time (a quit) is never answered: it is listed in closedUnanswered(), not in shown(), and
// takes nothing from the script.
//
// A message box with only an OK button asks nothing and takes no answer from the script. Any
// other box needs the next scripted answer to be of its kind: a box met with an empty script,
// or with an answer of the wrong kind, is recorded in unexpected() (and warned about) and gets
// Cancel (an empty text, -1, vbCancel), so the test fails with the text of the box it missed.
class ScriptedDialogs final : public Dialogs
{
public:
    enum class Kind { Message, Input, Colour, OpenFile, SaveFile, Folder };

    struct Shown {
        Kind kind = Kind::Message;
        QString text;          // the message or prompt; for pickers the filter
        QString title;         // as the user saw it (an empty title is the application's name)
        MsgButtons buttons = MsgButtons::OKOnly;
        MsgIcon icon = MsgIcon::None;
        QString defaultText;   // input default, picker start folder, or the colour asked from
        QString answer;        // what the script answered, in words ("vbYes", the text, "<cancel>")
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Each box from now on lets events run for `ms` milliseconds, or less once `until` holds
    // (a condition alone waits at most 5 s), before it answers; 0 and no condition answer at
    // once again.
    ScriptedDialogs& letEventsRun(int ms, std::function<bool()> until = {});

    // The script, consumed in order.
    ScriptedDialogs& answer(MsgAnswer button);
    ScriptedDialogs& answerInput(const QString& text);
    ScriptedDialogs& cancelInput();
    ScriptedDialogs& answerColour(long colour);            // -1 cancels
    ScriptedDialogs& answerFile(const QString& path);      // open, save and folder pickers; empty cancels

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;                               // the text of every box, in order
    QStringList titles() const;                              // and its title
    // The last box shown, and its text. When none was shown they say so (NoBoxShown, in text and
    // title) and note it in unexpected(), so a test that awaited a box fails on its comparison
    // instead of ending the whole test program.
    Shown lastShown();
    QString lastText() { return lastShown().text; }
    static inline const QString NoBoxShown = QStringLiteral("<no box was shown>");
    QStringList unexpected() const { return m_unexpected; }
    const QList<Shown>& closedUnanswered() const { return m_closed; }
    qsizetype pending() const { return m_script.size(); }    // answers not yet used
    void clear();                                            // forget record, script and failures

    MsgAnswer msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override;
    long pickColour(long initialColour, const QString& title) override;
    QString openFile(const QString& title, const QString& startFolder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& startPath, const QString& filter) override;
    QString pickFolder(const QString& title, const QString& startFolder) override;

    static QString kindName(Kind kind);

private:
    struct Answer {
        Kind kind = Kind::Message;
        MsgAnswer button = MsgAnswer::vbCancel;
        QString text;
        bool cancel = false;
        long colour = -1;
    };

    // Takes the next answer when it is of `kind`; otherwise records why not and returns false.
    bool take(Kind kind, const Shown& box, Answer* out);
    void fail(const QString& why, const Shown& box);
    QString pickFile(Kind kind, const QString& title, const QString& start, const QString& filter);
    // Runs events while the box is up; false when the program closed the box meanwhile.
    bool stayUp(const Shown& box);

    QList<Answer> m_script;
    QList<Shown> m_shown;
    QStringList m_unexpected;
    QList<Shown> m_closed;
    int m_eventsMs = 0;
    std::function<bool()> m_until;
    Dialogs* m_previous = nullptr;

    // ---- the spelling dialog -----------------------------------------------------------
public:
    // The next spell check shows the real spelling dialog without blocking and hands it to
    // `drive`, which works its widgets by objectName; the check ends as the dialog does. A
    // dialog still open when `drive` returns counts as cancelled.
    using SpellingDriver = std::function<void(QDialog& dialog)>;
    ScriptedDialogs& answerSpelling(SpellingDriver drive);
    bool spelling(SpellingSession& session) override;
    int spellingShown() const { return m_spellingShown; }   // dialogs shown so far

private:
    QList<SpellingDriver> m_spellingScript;
    int m_spellingShown = 0;
};
