/*
 * Tests the dialog layer two ways: through ScriptedDialogs, which serves as Dialogs::instance()
 * for its lifetime, records every box it is asked for and answers from a queue of scripted
 * answers, and through QtDialogs, whose real Qt boxes are answered by timers acting on the active
 * modal widget. The scripted tests check the order answers are taken in, what is recorded, and how
 * unscripted or mismatched questions fail. The real tests check the mapping of buttons, icons,
 * colours and file filters. The last group checks the process-wide hold: after endOpenBoxes or
 * holdBoxes(true), open boxes return their way-out answers and later ones are not shown but noted,
 * so each such test must call holdBoxes(false) and drain the notes with takeUnsaid.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

// Lets the enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgIcon)
Q_DECLARE_METATYPE(MsgAnswer)

namespace {

// Runs `act` on the modal dialog of type T once it is up, as a person would answer it, and
// again while it stays up (a file dialog may still be reading its folder at the first try).
// Answering stops when the returned timer goes.
template <class T>
std::unique_ptr<QTimer> whenModal(std::function<void(T*)> act)
{
    // The caller owns the timer, so answering lasts as long as the returned pointer; dropping or
    // reassigning it deletes the timer, which stops it and breaks the connection.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    // The caller is blocked in the dialog's exec(), so this slot runs from the dialog's own nested
    // event loop; act is captured by value so it outlives the argument.
    QObject::connect(timer.get(), &QTimer::timeout, [act] {
        // qobject_cast gives null when no modal widget is up or it is of another type, so act only
        // ever sees a T.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(dialog);
    });
    timer->start();
    return timer;
}

} // namespace

// QTest runs the private slots in declaration order, and each _data slot supplies the rows for the
// slot of the same name without the suffix.
class TestDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void scriptedRecordsAndAnswersInOrder();
    void scriptedPlainOkBoxTakesNoAnswer();
    void scriptedUnscriptedQuestionFails_data();
    void scriptedUnscriptedQuestionFails();
    void scriptedInstallsItselfForItsLifetime();
    void scriptedBoxLetsEventsRun();
    void scriptedBoxClosedByAQuitIsNotShown();

    void fileFilterInPlatformForm_data();
    void fileFilterInPlatformForm();

    void realMessageBox_data();
    void realMessageBox();
    void realInputBox_data();
    void realInputBox();
    void realColourPicker();
    void realOpenFile();

    void endedBoxesReturnTheirWayOut();
    void heldBoxesShowNothing_data();
    void heldBoxesShowNothing();
    void boxOutlivesNoWindow();
    void windowStaysUnderItsBox_data();
    void windowStaysUnderItsBox();
    void outsideDialogIsOneOfTheBoxes();
    void keptInstanceIsHeldToo();
};

void TestDialogs::initTestCase()
{
    // An empty title falls back to this display name, as the checks on the input box titles
    // expect.
    QGuiApplication::setApplicationDisplayName(u"Velmora Software"_s);
}

void TestDialogs::scriptedRecordsAndAnswersInOrder()
{
    ScriptedDialogs dialogs;
    // Answers are taken in call order: vbNo by the message box, the text and the cancel by the two
    // input boxes, the colour by the picker, and both file answers by openFile and pickFolder, so
    // a folder answer is scripted with answerFile.
    dialogs.answer(MsgAnswer::vbNo)
        .answerInput(u"101"_s)
        .cancelInput()
        .answerColour(16777152)
        .answerFile(u"/tmp/logo.gif"_s)
        .answerFile(QString());
    Dialogs& d = Dialogs::instance();

    QCOMPARE(d.msgBox(u"Are you sure you want to exit Velmora Software?"_s, MsgButtons::YesNo, MsgIcon::None,
                      u"VELMORA SOFTWARE - EXIT?"_s),
             MsgAnswer::vbNo);
    // Starts true so that the comparison below shows the call clears it on an answer.
    bool cancelled = true;
    QCOMPARE(d.inputBox(u"Input Work Order Number."_s, u"Find Work Order Number"_s, QString(), &cancelled), u"101"_s);
    QVERIFY(!cancelled);
    QCOMPARE(d.inputBox(u"Enter One Email Address"_s, QString(), u"x"_s, &cancelled), QString());
    QVERIFY(cancelled);
    // The scripted colour comes back as given, whatever start colour is passed.
    QCOMPARE(d.pickColour(0xFFFFFF), 16777152L);
    QCOMPARE(d.openFile(u"Logo"_s, u"/tmp"_s, u"Sports Teams Gif Type|*.gif"_s), u"/tmp/logo.gif"_s);
    QCOMPARE(d.pickFolder(u"Backup"_s, u"/tmp"_s), QString());

    // Each mismatch between script and call adds one line; joining them shows all of them if the
    // check fails.
    QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(u'\n')));
    QCOMPARE(dialogs.pending(), 0);
    // One record per call, indexed in call order, whether the answer was text, cancel or empty.
    QCOMPARE(dialogs.shown().size(), 6);
    const auto& exit = dialogs.shown().at(0);
    QCOMPARE(exit.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(exit.title, u"VELMORA SOFTWARE - EXIT?"_s);
    QCOMPARE(exit.buttons, MsgButtons::YesNo);
    QCOMPARE(exit.icon, MsgIcon::None);
    // The answer is recorded as the name of the MsgAnswer value; a cancelled input is recorded as
    // "<cancel>".
    QCOMPARE(exit.answer, u"vbNo"_s);
    QCOMPARE(dialogs.shown().at(2).title, u"Velmora Software"_s);   // empty title: the application's
    QCOMPARE(dialogs.shown().at(2).defaultText, u"x"_s);
    QCOMPARE(dialogs.shown().at(2).answer, u"<cancel>"_s);
    // For a file box the record keeps the filter in its pipe form, unconverted.
    QCOMPARE(dialogs.shown().at(4).text, u"Sports Teams Gif Type|*.gif"_s);
    QCOMPARE(dialogs.shown().at(5).kind, ScriptedDialogs::Kind::Folder);
    QCOMPARE(dialogs.texts().first(), u"Are you sure you want to exit Velmora Software?"_s);
}

void TestDialogs::scriptedPlainOkBoxTakesNoAnswer()
{
    ScriptedDialogs dialogs;
    dialogs.answer(MsgAnswer::vbYes);
    // The information box must not eat the answer meant for the question after it.
    QCOMPARE(Dialogs::instance().msgBox(u"Saved"_s, MsgButtons::OKOnly, MsgIcon::Information, u"Saved"_s),
             MsgAnswer::vbOK);
    // vbYes is still queued because the OK-only box above returned vbOK without taking it.
    QCOMPARE(Dialogs::instance().msgBox(u"Delete?"_s, MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::vbYes);
    QVERIFY(dialogs.unexpected().isEmpty());
    QCOMPARE(dialogs.shown().at(0).icon, MsgIcon::Information);
    QCOMPARE(dialogs.texts(), (QStringList{u"Saved"_s, u"Delete?"_s}));
}

void TestDialogs::scriptedBoxLetsEventsRun()
{
    ScriptedDialogs dialogs;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();

    // At once by default: no timer fires while the box is up.
    Dialogs::instance().msgBox(u"Saved"_s);
    // The box returned without spinning the event loop, so the 5 ms timer never fired.
    QCOMPARE(ticks, 0);

    // Up until the condition holds, the timers running meanwhile.
    dialogs.letEventsRun(5000, [&] { return ticks >= 3; }).answer(MsgAnswer::vbYes);
    QCOMPARE(Dialogs::instance().msgBox(u"Delete?"_s, MsgButtons::YesNo), MsgAnswer::vbYes);
    QCOMPARE(ticks, 3);

    // Up for a time.
    dialogs.letEventsRun(60);
    QElapsedTimer up;
    up.start();
    bool cancelled = false;
    dialogs.answerInput(u"101"_s);
    QCOMPARE(Dialogs::instance().inputBox(u"Number?"_s, QString(), QString(), &cancelled), u"101"_s);
    QVERIFY(up.elapsed() >= 55);
    QVERIFY(ticks > 3);
    QCOMPARE(dialogs.texts(), (QStringList{u"Saved"_s, u"Delete?"_s, u"Number?"_s}));
    // Every box here was answered, so none is listed as closed unanswered.
    QVERIFY(dialogs.closedUnanswered().isEmpty());
    QVERIFY(dialogs.unexpected().isEmpty());
}

void TestDialogs::scriptedBoxClosedByAQuitIsNotShown()
{
    ScriptedDialogs dialogs;
    dialogs.letEventsRun(5000).answer(MsgAnswer::vbYes);
    // Both start at values other than the expected ones, so the checks prove each call wrote its
    // result.
    MsgAnswer asked = MsgAnswer::vbOK;
    MsgAnswer told = MsgAnswer::vbCancel;
    // In the running program's loop, as a queued end would: the quit closes the box that is up,
    // and a box asked for after it never stays up at all.
    QTimer::singleShot(0, [&] {
        // Fires while the first box is letting events run for up to 5000 ms, so the quit closes it
        // from inside.
        QTimer::singleShot(20, [] { QCoreApplication::exit(0); });
        asked = Dialogs::instance().msgBox(u"Delete?"_s, MsgButtons::YesNo);
        // Asked after the quit, this box returns vbOK at once rather than staying up.
        told = Dialogs::instance().msgBox(u"Timed Out"_s);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Exits with 1 if a box never closes, so the test fails instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(asked, MsgAnswer::vbCancel);
    QCOMPARE(told, MsgAnswer::vbOK);
    QVERIFY(dialogs.shown().isEmpty());
    // Both boxes are recorded as closed unanswered and neither as shown.
    QCOMPARE(dialogs.closedUnanswered().size(), 2);
    QCOMPARE(dialogs.closedUnanswered().first().text, u"Delete?"_s);
    QCOMPARE(dialogs.closedUnanswered().last().text, u"Timed Out"_s);
    QCOMPARE(dialogs.pending(), 1);   // nobody answered: the script is left as it was
    QVERIFY(dialogs.unexpected().isEmpty());
}

void TestDialogs::scriptedUnscriptedQuestionFails_data()
{
    QTest::addColumn<int>("scripted");   // 0 nothing, 1 an input answer, 2 vbYes
    QTest::addColumn<QString>("why");
    QTest::addColumn<int>("pendingAfter");
    // An input answer is not taken by a message box and stays queued; vbYes is taken and then
    // refused, since OKCancel has no Yes.
    QTest::newRow("empty script") << 0 << u"unscripted question"_s << 0;
    QTest::newRow("answer of another kind") << 1 << u"answer is for the input box"_s << 1;
    QTest::newRow("answer not on the box") << 2 << u"vbYes is not a button"_s << 0;
}

void TestDialogs::scriptedUnscriptedQuestionFails()
{
    QFETCH(int, scripted);
    QFETCH(QString, why);
    QFETCH(int, pendingAfter);
    ScriptedDialogs dialogs;
    if (scripted == 1)
        dialogs.answerInput(u"text"_s);
    if (scripted == 2)
        dialogs.answer(MsgAnswer::vbYes);
    // QTest fails the test if this warning is not emitted, and keeps it out of the log when it is.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^ScriptedDialogs: .*Change Label"_s));
    const MsgAnswer a = Dialogs::instance().msgBox(u"Change Label"_s, MsgButtons::OKCancel, MsgIcon::None, u"T"_s);
    // A box with no usable answer returns vbCancel, its way out.
    QCOMPARE(a, MsgAnswer::vbCancel);
    QCOMPARE(dialogs.unexpected().size(), 1);
    QVERIFY2(dialogs.unexpected().first().contains(why), qPrintable(dialogs.unexpected().first()));
    QVERIFY(dialogs.unexpected().first().contains(u"OKCancel"_s));
    QCOMPARE(dialogs.pending(), pendingAfter);
    QCOMPARE(dialogs.shown().size(), 1);   // recorded all the same
}

void TestDialogs::scriptedInstallsItselfForItsLifetime()
{
    Dialogs* real = &Dialogs::instance();
    // Outside any ScriptedDialogs, the instance is the real Qt implementation.
    QVERIFY(dynamic_cast<QtDialogs*>(real));
    {
        ScriptedDialogs dialogs;
        QCOMPARE(&Dialogs::instance(), static_cast<Dialogs*>(&dialogs));
    }
    // Leaving the scope puts the real instance back.
    QCOMPARE(&Dialogs::instance(), real);
}

void TestDialogs::fileFilterInPlatformForm_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // Pipe pairs become "description (patterns)": "Sports Teams Gif Type|*.gif" gives "Sports
    // Teams Gif Type (*.gif)".
    QTest::newRow("one pair") << u"Sports Teams Gif Type|*.gif"_s << u"Sports Teams Gif Type (*.gif)"_s;
    // A description that already names its patterns is kept as it is, and the pattern after the
    // pipe is dropped along with the spaces around it.
    QTest::newRow("patterns named in the text")
        << u"Security Deposit Files (*.txt) | *.txt"_s << u"Security Deposit Files (*.txt)"_s;
    // Semicolons between patterns become spaces, and each description and pattern pair becomes one
    // Qt filter joined by ";;".
    QTest::newRow("two pairs, two patterns")
        << u"Pictures|*.gif;*.jpg|All Files|*.*"_s << u"Pictures (*.gif *.jpg);;All Files (*.*)"_s;
    // Text without a pipe is taken as already in Qt form and passed through.
    QTest::newRow("Qt form kept") << u"Text (*.txt);;All (*)"_s << u"Text (*.txt);;All (*)"_s;
    QTest::newRow("none") << QString() << QString();
}

void TestDialogs::fileFilterInPlatformForm()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(Dialogs::qtFileFilter(filter), qt);
}

void TestDialogs::realMessageBox_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<int>("press");   // a QMessageBox::StandardButton, or 0 for Escape
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<int>("shownButtons");
    QTest::addColumn<int>("qtIcon");
    QTest::newRow("YesNo, No") << MsgButtons::YesNo << MsgIcon::Question << int(QMessageBox::No)
                               << MsgAnswer::vbNo << int(QMessageBox::Yes | QMessageBox::No)
                               << int(QMessageBox::Question);
    QTest::newRow("OKCancel, OK") << MsgButtons::OKCancel << MsgIcon::None << int(QMessageBox::Ok)
                                  << MsgAnswer::vbOK << int(QMessageBox::Ok | QMessageBox::Cancel)
                                  << int(QMessageBox::NoIcon);
    QTest::newRow("RetryCancel, Escape") << MsgButtons::RetryCancel << MsgIcon::Critical << 0 << MsgAnswer::vbCancel
                                         << int(QMessageBox::Retry | QMessageBox::Cancel)
                                         << int(QMessageBox::Critical);
    QTest::newRow("YesNoCancel, Cancel") << MsgButtons::YesNoCancel << MsgIcon::Exclamation
                                         << int(QMessageBox::Cancel) << MsgAnswer::vbCancel
                                         << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                         << int(QMessageBox::Warning);
    QTest::newRow("AbortRetryIgnore, Ignore")
        << MsgButtons::AbortRetryIgnore << MsgIcon::Information << int(QMessageBox::Ignore) << MsgAnswer::vbIgnore
        << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore) << int(QMessageBox::Information);
    // Escape on an OK-only box still gives vbOK, as there is no other answer.
    QTest::newRow("OK only, Escape") << MsgButtons::OKOnly << MsgIcon::Information << 0 << MsgAnswer::vbOK
                                     << int(QMessageBox::Ok) << int(QMessageBox::Information);
}

void TestDialogs::realMessageBox()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgIcon, icon);
    QFETCH(int, press);
    QFETCH(MsgAnswer, answer);
    QFETCH(int, shownButtons);
    QFETCH(int, qtIcon);

    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    int seenButtons = 0;
    int seenIcon = -1;
    const auto answering = whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        seenButtons = int(box->standardButtons());
        seenIcon = int(box->icon());
        // button() gives the widget of the standard button, so the click goes through the box's
        // own answer path.
        if (press)
            box->button(QMessageBox::StandardButton(press))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    // The markup is there to show below that the text is set as plain text and shown literally.
    const QString message = u"Unit <b>101</b> is not found."_s;
    // QtDialogs is made directly, so the test does not depend on whatever instance is installed.
    QCOMPARE(QtDialogs().msgBox(message, buttons, icon, u"Not Found"_s), answer);
    QCOMPARE(title, u"Not Found"_s);
    QCOMPARE(text, message);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(seenButtons, shownButtons);
    QCOMPARE(seenIcon, qtIcon);
}

void TestDialogs::realInputBox_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("result");
    QTest::newRow("typed and OK") << true << u"A-101"_s;
    QTest::newRow("Cancel") << false << QString();
}

void TestDialogs::realInputBox()
{
    QFETCH(bool, accept);
    QFETCH(QString, result);
    QString title, prompt, shownDefault;
    const auto answering = whenModal<QInputDialog>([&](QInputDialog* dialog) {
        title = dialog->windowTitle();
        prompt = dialog->labelText();
        auto* edit = dialog->findChild<QLineEdit*>();
        shownDefault = edit->text();
        // Selecting first makes the typed text replace the default "7".
        edit->selectAll();
        QTest::keyClicks(edit, u"A-101"_s);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    // Starts at the opposite of the expected result, so both rows prove the call writes it.
    bool cancelled = accept;
    // An empty title here, so the dialog should take the application's display name.
    const QString text = QtDialogs().inputBox(u"Input Work Order Number."_s, QString(), u"7"_s, &cancelled);
    QCOMPARE(text, result);
    QCOMPARE(cancelled, !accept);
    QCOMPARE(title, u"Velmora Software"_s);
    QCOMPARE(prompt, u"Input Work Order Number."_s);
    QCOMPARE(shownDefault, u"7"_s);
}

void TestDialogs::realColourPicker()
{
    QColor startedAt;
    auto answering = whenModal<QColorDialog>([&](QColorDialog* dialog) {
        startedAt = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
        dialog->accept();
    });
    // The start colour 0xFFFFC0 has C0 in its low byte and opens as red C0, green FF, blue FF;
    // choosing red 11, green 22, blue 33 returns 0x332211, red again in the low byte.
    QCOMPARE(QtDialogs().pickColour(0xFFFFC0, QString()), 0x332211L);   // &H00BBGGRR
    QCOMPARE(startedAt, QColor(0xC0, 0xFF, 0xFF));

    // Reassigning deletes the accepting timer, so only this rejecting one answers the second
    // picker, and a rejected pick returns -1.
    answering = whenModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    QCOMPARE(QtDialogs().pickColour(0, QString()), -1L);
}

void TestDialogs::realOpenFile()
{
    // The folder and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    // An empty file is created so the open dialog accepts a name that exists.
    QFile file(dir.filePath(u"logo.gif"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString title, filter;
    const auto answering = whenModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filter = dialog->nameFilters().join(u";;"_s);
        // Typed, as a person would: selectFile() leaves the box alone while it has the focus.
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        // On failure QVERIFY records it and returns from the lambda only; the dialog stays up and
        // the next tick tries again.
        QVERIFY(name);
        name->setText(file.fileName());
        static_cast<QDialog*>(dialog)->accept();   // QFileDialog's own accept() is protected
    });
    const QString chosen = QtDialogs().openFile(u"Insert Invoice Logo"_s, dir.path(), u"Sports Teams Gif Type|*.gif"_s);
    QCOMPARE(chosen, file.fileName());
    QCOMPARE(title, u"Insert Invoice Logo"_s);
    // The pipe filter reaches the real dialog in Qt form, as one name filter.
    QCOMPARE(filter, u"Sports Teams Gif Type (*.gif)"_s);
}

// Two real boxes, one asked from the other's loop, both ended from the inner one's loop: each
// returns its way out, the questions are noted, and nothing opens until boxes are let through.
void TestDialogs::endedBoxesReturnTheirWayOut()
{
    // The real implementation is installed as the instance so the nested calls in the timers go to
    // real boxes.
    QtDialogs real;
    Dialogs::setInstance(&real);
    int openWhileInner = 0;
    MsgAnswer inner = MsgAnswer::vbOK;
    QString heldInput = u"x"_s;
    bool heldCancelled = false;
    bool asked = false;
    // Two people: a timer is not run again while its own slot waits in a box's loop.
    const auto outerAnswering = whenModal<QMessageBox>([&](QMessageBox* box) {
        // std::exchange returns the old flag and sets it, so the inner questions are asked from
        // the outer box only once.
        if (box->windowTitle() != u"Outer"_s || std::exchange(asked, true))
            return;
        inner = Dialogs::instance().msgBox(u"Save the list?"_s, MsgButtons::YesNoCancel, MsgIcon::Question, u"Inner"_s);
        heldInput = Dialogs::instance().inputBox(u"Name?"_s, u"Later"_s, u"typed"_s, &heldCancelled);
    });
    const auto innerAnswering = whenModal<QMessageBox>([&](QMessageBox* box) {
        // The check on the count makes the inner handler end the boxes only once.
        if (box->windowTitle() != u"Inner"_s || openWhileInner != 0)
            return;
        // Two boxes are open at this point: the outer one and the inner one asked from its loop.
        openWhileInner = Dialogs::openBoxes();
        // Ends both boxes: the inner YesNoCancel returns Cancel and the outer YesNo returns No,
        // and the input box asked afterwards is not shown but returns empty and cancelled.
        Dialogs::endOpenBoxes();
    });
    const MsgAnswer outer = Dialogs::instance().msgBox(u"Delete it?"_s, MsgButtons::YesNo, MsgIcon::Question, u"Outer"_s);
    // The instance is reset before the checks so a failing check does not leave the local
    // QtDialogs installed after it is destroyed.
    Dialogs::setInstance(nullptr);
    QCOMPARE(openWhileInner, 2);
    QCOMPARE(inner, MsgAnswer::vbCancel);
    QCOMPARE(outer, MsgAnswer::vbNo);
    QVERIFY(heldInput.isEmpty() && heldCancelled);
    QCOMPARE(Dialogs::openBoxes(), 0);
    // Ending the boxes leaves the hold on; it stays until holdBoxes(false).
    QVERIFY(Dialogs::boxesHeld());
    const QStringList unsaid = Dialogs::takeUnsaid();
    // The notes come in the order the test expects: the inner box, then the outer, then the input
    // box that was never asked.
    QCOMPARE(unsaid, (QStringList{u"Inner: Save the list? (not answered; taken as Cancel)"_s, u"Outer: Delete it? (not answered; taken as No)"_s,
                                  u"Later: Name? (not asked; nothing entered)"_s}));
    Dialogs::holdBoxes(false);
    // takeUnsaid empties the notes, so nothing is left to take.
    QVERIFY(Dialogs::takeUnsaid().isEmpty());
}

void TestDialogs::heldBoxesShowNothing_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("note");
    // An OK-only box has no choice to report, so its note is just the title and text.
    QTest::newRow("information") << MsgButtons::OKOnly << MsgAnswer::vbOK << u"List: It could not be saved."_s;
    QTest::newRow("yes or no") << MsgButtons::YesNo << MsgAnswer::vbNo << u"List: It could not be saved. (not asked; taken as No)"_s;
    QTest::newRow("retry or cancel") << MsgButtons::RetryCancel << MsgAnswer::vbCancel
                                     << u"List: It could not be saved. (not asked; taken as Cancel)"_s;
    QTest::newRow("abort, retry, ignore") << MsgButtons::AbortRetryIgnore << MsgAnswer::vbIgnore
                                          << u"List: It could not be saved. (not asked; taken as Ignore)"_s;
}

// Held, the scripted boxes are passed by as the real ones are: a test sees no box at all.
void TestDialogs::heldBoxesShowNothing()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, note);
    ScriptedDialogs scripted;
    Dialogs::holdBoxes(true);
    const MsgAnswer got = Dialogs::instance().msgBox(u"It could not be saved."_s, buttons, MsgIcon::Critical, u"List"_s);
    // Released before the checks, since a failing QCOMPARE returns early and would leave the hold
    // on for later tests.
    Dialogs::holdBoxes(false);
    QCOMPARE(got, answer);
    // A held box is not recorded as shown, even by the scripted implementation.
    QVERIFY(scripted.shown().isEmpty());
    QCOMPARE(Dialogs::takeUnsaid(), QStringList{note});
}

// The window a box belongs to is deleted while the box is up (as an exit from the box's loop
// did): the box goes with it, and the question returns its way out instead of crashing.
void TestDialogs::boxOutlivesNoWindow()
{
    auto* window = new QWidget;
    window->show();
    window->activateWindow();
    // Waiting for activation makes this the active window when the box is asked for.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPointer<QWidget> guard(window);
    // Deleting the window also deletes the box that belongs to it, from inside the box's loop.
    const auto answering = whenModal<QMessageBox>([&](QMessageBox*) { delete guard.data(); });
    const MsgAnswer a = QtDialogs().msgBox(u"Keep it?"_s, MsgButtons::YesNo, MsgIcon::Question, u"Window"_s);
    QVERIFY(!guard);
    // With its window gone the box returns its way out, No for YesNo.
    QCOMPARE(a, MsgAnswer::vbNo);
    // The deleted box is no longer counted as open.
    QCOMPARE(Dialogs::openBoxes(), 0);
}

void TestDialogs::windowStaysUnderItsBox_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<bool>("wayOut");
    QTest::newRow("a real box") << false << false;
    QTest::newRow("a scripted box") << true << false;
    QTest::newRow("a real box, on the way out") << false << true;
}

// A window deleted on close is closed while its own box is up (a screen reader's press of its
// Exit): it stays until the box is answered, so the code that asked goes on in it; the boxes
// close as ever, and on the program's way out the window goes.
void TestDialogs::windowStaysUnderItsBox()
{
    QFETCH(bool, scripted);
    QFETCH(bool, wayOut);
    auto* window = new QWidget;
    // Closing would delete the window, which is what must wait while its box is up.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QPointer<QWidget> guard(window);
    // Starts true so the first tick acts; close() then sets it to false while the box is up.
    bool closed = true;
    const auto underTheBox = [&] {
        // On the way out, the boxes are ended first, and then the close is allowed to go through.
        if (wayOut)
            Dialogs::endOpenBoxes();
        closed = guard->close();
    };
    std::unique_ptr<QTimer> answering;
    std::optional<ScriptedDialogs> script;
    if (scripted) {
        script.emplace();
        // The condition is checked while the scripted box is up; it closes the window once and
        // holds the box until the close has been refused.
        script->letEventsRun(0, [&] {
            if (closed)
                underTheBox();
            return !closed;
        });
    } else {
        answering = whenModal<QMessageBox>([&](QMessageBox* box) {
            // guard is checked because on the way out the window may already be gone.
            if (closed && guard)
                underTheBox();
            // The box is answered on every tick, so it closes after the window's close attempt.
            box->accept();
        });
    }
    Dialogs::instance().msgBox(u"Saved."_s, MsgButtons::OKOnly, MsgIcon::Information, u"Saved"_s);
    if (wayOut) {
        // The hold set by endOpenBoxes is released and its notes drained so later tests start
        // clean.
        Dialogs::holdBoxes(false);
        Dialogs::takeUnsaid();
        QVERIFY(closed);
        // QTRY_VERIFY keeps processing events until the deferred delete has run.
        QTRY_VERIFY(!guard);
        return;
    }
    QVERIFY(!closed);
    QVERIFY(guard);
    // Lets a delete queued by the refused close run, so the visibility check below would catch it.
    QCoreApplication::processEvents();
    QVERIFY(guard && guard->isVisible());
    QVERIFY(guard->close());   // once answered, it closes
    QTRY_VERIFY(!guard);
}

// A dialog made elsewhere (the print dialog) is ended by the way out like the boxes, and is not
// shown at all while boxes are held.
void TestDialogs::outsideDialogIsOneOfTheBoxes()
{
    int openWhileUp = 0;
    // Any modal QDialog is caught, not only the boxes made by Dialogs.
    const auto ending = whenModal<QDialog>([&](QDialog*) {
        if (openWhileUp == 0) {
            openWhileUp = Dialogs::openBoxes();
            Dialogs::endOpenBoxes();
        }
    });
    QPointer<QDialog> shown = new QDialog;
    // An ended dialog returns Rejected, and execBox deletes it once it has returned.
    QCOMPARE(Dialogs::execBox(shown, u"Print"_s), int(QDialog::Rejected));
    // The outside dialog counts as one open box.
    QCOMPARE(openWhileUp, 1);
    QVERIFY(!shown);   // deleted once it returned
    QCOMPARE(Dialogs::takeUnsaid(), QStringList{u"Print (not answered; taken as Cancel)"_s});

    QPointer<QDialog> held = new QDialog;
    QCOMPARE(Dialogs::execBox(held, u"Print"_s), int(QDialog::Rejected));   // still held by the end above
    QVERIFY(!held);
    Dialogs::holdBoxes(false);
    // A dialog held before it opens is noted as not shown.
    QCOMPARE(Dialogs::takeUnsaid(), QStringList{u"Print (not shown)"_s});
}

// Code that kept the real boxes from before the hold began is held back as well.
void TestDialogs::keptInstanceIsHeldToo()
{
    QtDialogs real;
    // The reference is taken directly to the object, not through instance(), and is still held
    // back.
    Dialogs& kept = real;
    bool shown = false;
    const auto closing = whenModal<QMessageBox>([&](QMessageBox* box) {
        shown = true;
        box->reject();
    });
    Dialogs::holdBoxes(true);
    // No box appears; the held YesNo returns No.
    const MsgAnswer a = kept.msgBox(u"It could not be saved."_s, MsgButtons::YesNo, MsgIcon::Critical, u"List"_s);
    // Released before the checks, so a failing check cannot leave the hold on.
    Dialogs::holdBoxes(false);
    QVERIFY(!shown);
    QCOMPARE(a, MsgAnswer::vbNo);
    QCOMPARE(Dialogs::takeUnsaid(), QStringList{u"List: It could not be saved. (not asked; taken as No)"_s});
}

// Creates the QApplication the widget dialogs need and runs the slots.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
