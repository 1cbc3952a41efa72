/*
 * Checks the work-order entry rules as plain functions, with no window. Each box's rules come from
 * a Box looked up by Field: typed() decides what one key does, leaveText() and phoneRule() decide
 * what remains when the box is left, and enterTo links boxes into the Enter order. Further tests
 * cover the pick-list openers and texts, which keys the category box refuses, the map button and
 * map address, and the Taken By decisions. The unit box's leave outcome, apostrophe removal and
 * completion are checked here as well. tst_entrykeys repeats many of these rows on the real
 * screen.
 */
#include "work_orders/EntryRules.h"
#include "work_orders/PickListDesign.h"
#include "work_orders/UnitBox.h"

#include <QTest>

using namespace EntryRules;

class TestEntryRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a box holds after characters are typed into it (backspace as "\b") and, where asked,
    // after it is left.
    void typingAndLeaving_data()
    {
        QTest::addColumn<Field>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("autoPhone");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");

        // a30, x24 and s35 fill the name, phone and special info or back charge boxes to their
        // typing caps of 30, 24 and 35.
        const QString a30(30, u'A'), x24(24, u'1'), s35(35, u'S');
        QTest::newRow("unit upper as typed") << Field::UnitNumber << "" << "b-10a" << false << true << "B-10A" << false;
        // Only a to z are capitalised: é and ô keep their case while the plain letters change.
        QTest::newRow("only a-z change case") << Field::TenantName << "" << "j\u00e9r\u00f4me-1" << false << true
                                              << "J\u00e9R\u00f4ME-1" << false;
        QTest::newRow("31st name character dropped") << Field::TenantName << a30 << "b" << false << true << a30 << false;
        // At the cap a backspace still removes one character, after which z fits: 29 A's then Z.
        QTest::newRow("backspace passes at the cap") << Field::TenantName << a30 << "\bz" << false << true << a30.left(29) + "Z"
                                                     << false;
        QTest::newRow("25th phone character dropped") << Field::TenantPhone << x24 << "2" << false << true << x24 << false;
        QTest::newRow("36th special info dropped") << Field::SpecialInfo << s35 << "x" << false << true << s35 << false;
        QTest::newRow("36th back charge dropped") << Field::BackCharge << s35 << "x" << false << true << s35 << false;
        QTest::newRow("time upper as typed") << Field::TimeOut << "" << "1:30 pm" << false << true << "1:30 PM" << false;
        // The cost box keeps the case as typed.
        QTest::newRow("cost keeps case") << Field::Cost << "" << "abc" << false << true << "abc" << false;
        // Trimming comes before the cut: the two leading blanks go, leaving 40 n's that are cut to
        // 36 N's. Cutting first would have left only 34.
        QTest::newRow("name from the list cut to 36") << Field::TenantName << "  " + QString(40, u'n') << "" << true << true
                                                      << QString(36, u'N') << false;
        QTest::newRow("special info cut to 35") << Field::SpecialInfo << QString(40, u's') << "" << true << true << QString(35, u'S')
                                                << false;
        QTest::newRow("back charge cut to 35") << Field::BackCharge << QString(40, u'b') << "" << true << true << QString(35, u'B')
                                               << false;
        QTest::newRow("taken by trimmed, upper") << Field::TakenBy << "  ann lee " << "" << true << true << "ANN LEE" << false;
        QTest::newRow("assigned to trimmed, upper") << Field::AssignedTo << " bob" << "" << true << true << "BOB" << false;
        QTest::newRow("chosen category in capitals") << Field::Category << "Plumbing " << "" << true << true << "PLUMBING" << false;
        // While typed, an address stops at 200 characters. After 199 x's only "1" of "12 main" is
        // taken and the rest dropped; leaving then capitalises the text.
        QTest::newRow("address typed and cut to 200") << Field::Category << QString(199, u'x') << "12 main" << true << true
                                                      << QString(199, u'X') + "1" << false;

        QTest::newRow("phone: 7 digits get a dash") << Field::TenantPhone << "" << "5551234" << true << true << "555-1234" << false;
        // Digits are handled as text, so the leading zero stays.
        QTest::newRow("phone: leading zero kept") << Field::TenantPhone << "0123456" << "" << true << true << "012-3456" << false;
        QTest::newRow("phone: 10 digits") << Field::TenantPhone << "5551234567" << "" << true << true << "555-123-4567" << false;
        // Outer blanks are trimmed before the rule, so a dashed number with blanks around it
        // passes.
        QTest::newRow("phone: dash already there") << Field::TenantPhone << " 555-1234 " << "" << true << true << "555-1234" << false;
        QTest::newRow("phone: letters upper-cased") << Field::TenantPhone << "555-call" << "" << true << true << "555-CALL" << false;
        // Only 7 or 10 bare digits are formatted. A blank or bracket inside, or any other count of
        // digits, empties the box and sets refused.
        QTest::newRow("phone: blank inside refused") << Field::TenantPhone << "555 1234" << "" << true << true << "" << true;
        QTest::newRow("phone: brackets refused") << Field::TenantPhone << "(555)1234567" << "" << true << true << "" << true;
        QTest::newRow("phone: 8 digits refused") << Field::TenantPhone << "55512345" << "" << true << true << "" << true;
        QTest::newRow("phone: 6 digits refused") << Field::TenantPhone << "555123" << "" << true << true << "" << true;
        QTest::newRow("phone: 9 digits refused") << Field::TenantPhone << "555123456" << "" << true << true << "" << true;
        QTest::newRow("phone: 11 digits refused") << Field::TenantPhone << "15551234567" << "" << true << true << "" << true;
        QTest::newRow("phone: 7 digits between blanks") << Field::TenantPhone << "  5551234  " << "" << true << true << "555-1234" << false;
        QTest::newRow("phone: 7 digits with blanks inside") << Field::TenantPhone << "555 12 34" << "" << true << true << "" << true;
        // With auto-format off the rule leaves the text unchanged and refuses nothing.
        QTest::newRow("phone: format off keeps it") << Field::TenantPhone << "(555)1234567" << "" << true << false << "(555)1234567"
                                                    << false;
        QTest::newRow("phone: empty stays empty") << Field::TenantPhone << "" << "" << true << true << "" << false;
        // A dashed text skips the digit count but is cut to 36, so the 44 characters lose their
        // last 8 ones, although typing stops at 24.
        QTest::newRow("phone: cut to 36") << Field::TenantPhone << "555-" + QString(40, u'1') << "" << true << true
                                          << "555-" + QString(32, u'1') << false;
    }

    void typingAndLeaving()
    {
        QFETCH(Field, box);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(bool, leave);
        QFETCH(bool, autoPhone);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        // box() gives null for a field with no Box, and the test then stops here.
        const Box* b = EntryRules::box(box);
        QVERIFY(b);
        QString text = before;
        for (const QChar key : keys) {
            // typed() returns the character to add, the Backspace value to delete the last
            // character, or a null character when the key is dropped. The loop applies each answer
            // to text.
            const QChar c = typed(*b, text, key);
            if (c == QChar(Backspace))
                text.chop(1);
            else if (!c.isNull())
                text += c;
        }
        bool wasRefused = false;
        // Phone boxes leave through phoneRule, which also reports refusal and takes the
        // auto-format flag. Every other box leaves through leaveText, with refusal staying false.
        if (leave && b->leave == Leave::Phone) {
            const PhoneResult r = phoneRule(text, autoPhone);
            text = r.text;
            wasRefused = r.refused;
        } else if (leave) {
            text = leaveText(*b, text);
        }
        QCOMPARE(text, after);
        QCOMPARE(wasRefused, refused);
    }

    void enterOrder()
    {
        using F = Field;
        // Follows enterTo from the unit box until None, a box that points to itself, or 30 boxes,
        // so a loop in the table cannot hang the test.
        QList<Field> chain{F::UnitNumber};
        while (chain.size() < 30) {
            const Box* b = box(chain.last());
            if (!b || b->enterTo == F::None || chain.last() == b->enterTo)
                break;
            chain << b->enterTo;
        }
        QCOMPARE(chain, (QList<Field>{F::UnitNumber, F::CallInDate, F::CompletedDate, F::TenantName, F::TenantPhone, F::TakenBy,
                                      F::AssignedTo, F::TimeIn, F::TimeOut}));
        // Enter in Time Out stays there; the rest of the screen runs on from the hours box.
        QCOMPARE(box(F::TimeOut)->enterTo, F::TimeOut);
        QCOMPARE(box(F::Cost)->enterTo, F::ManHours);
        QCOMPARE(box(F::ManHours)->enterTo, F::WorkToBeDone);
        QList<Field> tail{F::Priority};
        // Walks on until box() gives null, which the expected list shows happens at NewWorkOrder.
        while (const Box* b = box(tail.last()))
            tail << b->enterTo;
        QCOMPARE(tail, (QList<Field>{F::Priority, F::MoveIn, F::SpecialInfo, F::BackCharge, F::Alert, F::NewWorkOrder}));
        // The two descriptions have no Enter target, so Enter there stays with the box as a new
        // line.
        QCOMPARE(box(F::WorkToBeDone)->enterTo, F::None);
        QCOMPARE(box(F::CompletedWork)->enterTo, F::None);
    }

    void pickListOpeners()
    {
        // f12 and doubleClick each name the pick list a box opens, or None.
        QCOMPARE(box(Field::UnitNumber)->f12, PickList::UnitNumber);
        QCOMPARE(box(Field::UnitNumber)->doubleClick, PickList::UnitNumber);
        QCOMPARE(box(Field::TakenBy)->f12, PickList::TakenBy);
        QCOMPARE(box(Field::TakenBy)->doubleClick, PickList::TakenBy);
        QCOMPARE(box(Field::AssignedTo)->f12, PickList::AssignedTo);
        QCOMPARE(box(Field::SpecialInfo)->f12, PickList::SpecialInfo);
        QCOMPARE(box(Field::SpecialInfo)->doubleClick, PickList::None);
        QCOMPARE(box(Field::BackCharge)->f12, PickList::BackCharge);
        QCOMPARE(box(Field::TenantName)->f12, PickList::None);
        // The property, record and work order number boxes hand the focus on when clicked; the
        // unit box does not.
        QVERIFY(passesFocusOn(Field::PropertyName));
        QVERIFY(passesFocusOn(Field::RecordNumber));
        QVERIFY(passesFocusOn(Field::WorkOrderNumber));
        QVERIFY(!passesFocusOn(Field::UnitNumber));
    }

    void categoryTyping_data()
    {
        // Row names give a character's code page value where it matters. 190 is refused and 191
        // passes, which fixes where refusal stops.
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letter") << QChar(u'a') << true;
        QTest::newRow("blank") << QChar(u' ') << true;
        QTest::newRow("euro (128)") << QChar(u'\u20AC') << true;
        QTest::newRow("3/4 (190)") << QChar(u'\u00BE') << true;
        QTest::newRow("inverted question mark (191)") << QChar(u'\u00BF') << false;
        QTest::newRow("e acute (233)") << QChar(u'\u00E9') << false;
        // A character outside the code page counts as '?', which is refused like other low codes.
        QTest::newRow("outside the code page, read as ? (63)") << QChar(u'\u0141') << true;
        // Backspace and Enter are never refused.
        QTest::newRow("backspace") << QChar(u'\b') << false;
        QTest::newRow("enter") << QChar(u'\r') << false;
    }

    void categoryTyping()
    {
        QFETCH(QChar, c);
        QFETCH(bool, refused);
        QCOMPARE(categoryRefuses(c), refused);
    }

    void mapButton()
    {
        // The button shows only in address mode, and only when there is text.
        QVERIFY(mapButtonShown(true, QStringLiteral("12 MAIN ST")));
        QVERIFY(!mapButtonShown(true, QString()));
        QVERIFY(!mapButtonShown(false, QStringLiteral("PLUMBING")));
    }

    void takenBy()
    {
        // With no user name the box is unlocked and nothing is filled. With a name, the name is
        // filled only when the second flag is set, and the box is not unlocked.
        QCOMPARE(enteringTakenBy(QString(), true).unlock, true);
        QCOMPARE(enteringTakenBy(QString(), true).fillName, false);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), true).fillName, true);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), false).fillName, false);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), true).unlock, false);
        // The description fills Taken By only when there is a name and both flags are set.
        QVERIFY(fillsTakenByFromDescription(QStringLiteral("ANN"), true, true));
        QVERIFY(!fillsTakenByFromDescription(QStringLiteral("ANN"), false, true));
        QVERIFY(!fillsTakenByFromDescription(QString(), true, true));
        // Editing a stored order's description does not rewrite who took it.
        QVERIFY(!fillsTakenByFromDescription(QStringLiteral("ANN"), true, false));
    }

    void mapAddressEncodesTheText_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // The text is percent-encoded as one query value after a fixed path and query prefix. & #
        // + = % and accented letters are escaped, the last as UTF-8 bytes.
        QTest::newRow("plain") << "https://maps.example.org/" << "12 MAIN ST"
                               << "https://maps.example.org/maps?f=q&hl=en&q=12%20MAIN%20ST";
        QTest::newRow("& # + stay in the value") << "https://maps.example.org/" << "A&B #4 +1"
                                                 << "https://maps.example.org/maps?f=q&hl=en&q=A%26B%20%234%20%2B1";
        QTest::newRow("= and %") << "https://maps.example.org/" << "X=1 50%" << "https://maps.example.org/maps?f=q&hl=en&q=X%3D1%2050%25";
        QTest::newRow("accented") << "https://maps.example.org/" << "CAF\u00c9" << "https://maps.example.org/maps?f=q&hl=en&q=CAF%C3%89";
        // A missing slash at the end of the base is added.
        QTest::newRow("base without its slash") << "https://maps.example.org/a" << "1"
                                                << "https://maps.example.org/a/maps?f=q&hl=en&q=1";
        // Only an https base with a host is accepted; any other base, or empty text, gives an
        // invalid address.
        QTest::newRow("http refused") << "http://maps.example.org/" << "1" << "";
        QTest::newRow("file refused") << "file:///etc/" << "1" << "";
        QTest::newRow("script refused") << "javascript:alert(1)/" << "1" << "";
        QTest::newRow("no host") << "https:///" << "1" << "";
        QTest::newRow("empty text") << "https://maps.example.org/" << "" << "";
    }

    void mapAddressEncodesTheText()
    {
        QFETCH(QString, base);
        QFETCH(QString, text);
        QFETCH(QString, address);
        const QUrl url = mapAddress(base, text);
        // An invalid address is compared as an empty string, and toEncoded gives the
        // percent-encoded form.
        QCOMPARE(url.isValid() ? QString::fromLatin1(url.toEncoded()) : QString(), address);
    }

    void unitBoxLeave_data()
    {
        using Then = UnitBox::LeaveOutcome::Then;
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("addMode");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<bool>("descriptionEmpty");
        QTest::addColumn<bool>("menuChecked");
        QTest::addColumn<bool>("addRight");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("then");
        // In a new order, a unit with text and an empty description is checked for duplicates when
        // either the menu or the add right allows it.
        QTest::newRow("new order: check by the menu")
            << " B-10 " << true << false << true << true << false << "B-10" << int(Then::DupeCheck);
        QTest::newRow("new order: check by the add right") << "B-10" << true << false << true << false << true << "B-10"
                                                           << int(Then::DupeCheck);
        QTest::newRow("new order: neither") << "B-10" << true << false << true << false << false << "B-10" << int(Then::Nothing);
        // Once a description is typed, no check runs.
        QTest::newRow("new order: description typed") << "B-10" << true << false << false << true << true << "B-10" << int(Then::Nothing);
        // An empty unit in a new order asks for one, unless the list is open.
        QTest::newRow("new order: empty unit") << "   " << true << false << true << true << true << "" << int(Then::AskMissingUnit);
        QTest::newRow("new order: empty, list open") << "" << true << true << true << true << true << "" << int(Then::Nothing);
        // A stored order is never checked, but emptying its unit is refused.
        QTest::newRow("stored order: never checked") << "B-10" << false << false << true << true << true << "B-10" << int(Then::Nothing);
        QTest::newRow("stored order: emptied") << "" << false << false << true << true << true << "" << int(Then::RefuseEmptyUnit);
        // The unit is cut to 50 before trimming: 54 characters become 49 U's and a blank, and the
        // blank is then trimmed.
        QTest::newRow("cut to 50, then trimmed") << QString(49, u'U') + "  XYZ" << true << false << true << false << false
                                                 << QString(49, u'U') << int(Then::Nothing);
    }

    void unitBoxLeave()
    {
        QFETCH(QString, text);
        QFETCH(bool, addMode);
        QFETCH(bool, listOpen);
        QFETCH(bool, descriptionEmpty);
        QFETCH(bool, menuChecked);
        QFETCH(bool, addRight);
        QFETCH(QString, kept);
        QFETCH(int, then);
        // The braces fill the input in member order: text, add mode, list open, empty description,
        // menu checked, add right.
        const UnitBox::LeaveOutcome out = UnitBox::leave({text, addMode, listOpen, descriptionEmpty, menuChecked, addRight});
        QCOMPARE(out.text, kept);
        QCOMPARE(int(out.then), then);
    }

    void unitBoxTyping()
    {
        bool removed = false;
        // Every apostrophe is removed, and the flag tells whether any was found.
        QCOMPARE(UnitBox::withoutApostrophes(QStringLiteral("'B-1'0"), &removed), QStringLiteral("B-10"));
        QVERIFY(removed);
        QCOMPARE(UnitBox::withoutApostrophes(QStringLiteral("B-10"), &removed), QStringLiteral("B-10"));
        QVERIFY(!removed);
        // Completion fills in the match and selects the added part, here one character from
        // position 3, so the next key replaces it.
        const UnitBox::Completion c = UnitBox::complete(QStringLiteral("B-1"), QStringLiteral("B-10"));
        QCOMPARE(c.text, QStringLiteral("B-10"));
        QCOMPARE(c.selectionStart, 3);
        QCOMPARE(c.selectionLength, 1);
        // With no match the text stays and the caret sits at its end with nothing selected.
        const UnitBox::Completion none = UnitBox::complete(QStringLiteral("Q"), QString());
        QCOMPARE(none.text, QStringLiteral("Q"));
        QCOMPARE(none.selectionStart, 1);
        QCOMPARE(none.selectionLength, 0);
        // The title puts the given label after a fixed prefix.
        QCOMPARE(UnitBox::missingUnitTitle(QStringLiteral("Apt")), QStringLiteral("Velmora Software - Error = Missing Apt"));
    }

    void pickListTexts()
    {
        // The three labels stand for the special info, back charge and unit captions, in that
        // order.
        const PickListLabels l{QStringLiteral("Gate Code"), QStringLiteral("Damages"), QStringLiteral("Apartment")};
        QCOMPARE(pickListCaption(PickListKind::SpecialInfo, l), QStringLiteral("Gate Code"));
        QCOMPARE(pickListAddPrompt(PickListKind::SpecialInfo, l), QStringLiteral("Input a new Gate Code."));
        QCOMPARE(pickListAddTitle(PickListKind::SpecialInfo, l), QStringLiteral("Add Gate Code"));
        // The back-charge list keeps its fixed texts whatever its caption.
        QCOMPARE(pickListCaption(PickListKind::BackCharge, l), QStringLiteral("Damages"));
        QCOMPARE(pickListAddTitle(PickListKind::BackCharge, l), QStringLiteral("Add Back Charge"));
        // The unit list's caption puts Enter before its label, while its add title is the label
        // alone.
        QCOMPARE(pickListCaption(PickListKind::UnitNumber, l), QStringLiteral("Enter Apartment"));
        QCOMPARE(pickListAddTitle(PickListKind::UnitNumber, l), QStringLiteral("Apartment"));
        QCOMPARE(QString::fromLatin1(pickListDesign(PickListKind::TakenBy).file), QStringLiteral("TakenBy.txt"));
        // Assigned-to receivers are picked by index: 1 goes to the workers window, 4 names the box
        // Text21 and 5 goes to the main window. 0 and 6 give None.
        QCOMPARE(assignedToReceiver(1).window, PickReceiver::Window::Workers);
        QCOMPARE(QString::fromLatin1(assignedToReceiver(4).box), QStringLiteral("Text21"));
        QCOMPARE(assignedToReceiver(5).window, PickReceiver::Window::Main);
        QCOMPARE(assignedToReceiver(0).window, PickReceiver::Window::None);
        QCOMPARE(assignedToReceiver(6).window, PickReceiver::Window::None);
    }
};

// Runs with no GUI application, since these rules need no window.
QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_entryrules.moc"
