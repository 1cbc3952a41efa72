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
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("autoPhone");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");

        const QString a30(30, u'A'), x24(24, u'1'), s35(35, u'S');
        QTest::newRow("unit upper as typed") << "txtUnitNumber" << "" << "b-10a" << false << true << "B-10A" << false;
        QTest::newRow("only a-z change case") << "txtTenantName" << "" << "j\u00e9r\u00f4me-1" << false << true
                                              << "J\u00e9R\u00f4ME-1" << false;
        QTest::newRow("31st name character dropped") << "txtTenantName" << a30 << "b" << false << true << a30 << false;
        QTest::newRow("backspace passes at the cap") << "txtTenantName" << a30 << "\bz" << false << true << a30.left(29) + "Z"
                                                     << false;
        QTest::newRow("25th phone character dropped") << "txtTenantPhone" << x24 << "2" << false << true << x24 << false;
        QTest::newRow("36th special info dropped") << "txtSpecialInfo" << s35 << "x" << false << true << s35 << false;
        QTest::newRow("36th back charge dropped") << "cmbBackCharge" << s35 << "x" << false << true << s35 << false;
        QTest::newRow("time upper as typed") << "txtTimeLabels_1" << "" << "1:30 pm" << false << true << "1:30 PM" << false;
        QTest::newRow("cost keeps case") << "txtCostofmainRepair" << "" << "abc" << false << true << "abc" << false;
        QTest::newRow("name from the list cut to 36") << "txtTenantName" << "  " + QString(40, u'n') << "" << true << true
                                                      << QString(36, u'N') << false;
        QTest::newRow("special info cut to 35") << "txtSpecialInfo" << QString(40, u's') << "" << true << true << QString(35, u'S')
                                                << false;
        QTest::newRow("back charge cut to 35") << "cmbBackCharge" << QString(40, u'b') << "" << true << true << QString(35, u'B')
                                               << false;
        QTest::newRow("taken by trimmed, upper") << "txtTakenBy" << "  ann lee " << "" << true << true << "ANN LEE" << false;
        QTest::newRow("assigned to trimmed, upper") << "txtAssignedTo" << " bob" << "" << true << true << "BOB" << false;
        QTest::newRow("chosen category in capitals") << "cmbCategory" << "Plumbing " << "" << true << true << "PLUMBING" << false;
        QTest::newRow("address typed and cut to 200") << "cmbCategory" << QString(199, u'x') << "12 main" << true << true
                                                      << QString(199, u'X') + "1" << false;

        QTest::newRow("phone: 7 digits get a dash") << "txtTenantPhone" << "" << "5551234" << true << true << "555-1234" << false;
        QTest::newRow("phone: leading zero kept") << "txtTenantPhone" << "0123456" << "" << true << true << "012-3456" << false;
        QTest::newRow("phone: 10 digits") << "txtTenantPhone" << "5551234567" << "" << true << true << "555-123-4567" << false;
        QTest::newRow("phone: dash already there") << "txtTenantPhone" << " 555-1234 " << "" << true << true << "555-1234" << false;
        QTest::newRow("phone: letters upper-cased") << "txtTenantPhone" << "555-call" << "" << true << true << "555-CALL" << false;
        QTest::newRow("phone: blank inside refused") << "txtTenantPhone" << "555 1234" << "" << true << true << "" << true;
        QTest::newRow("phone: brackets refused") << "txtTenantPhone" << "(555)1234567" << "" << true << true << "" << true;
        QTest::newRow("phone: 8 digits refused") << "txtTenantPhone" << "55512345" << "" << true << true << "" << true;
        QTest::newRow("phone: 6 digits refused") << "txtTenantPhone" << "555123" << "" << true << true << "" << true;
        QTest::newRow("phone: 9 digits refused") << "txtTenantPhone" << "555123456" << "" << true << true << "" << true;
        QTest::newRow("phone: 11 digits refused") << "txtTenantPhone" << "15551234567" << "" << true << true << "" << true;
        QTest::newRow("phone: 7 digits between blanks") << "txtTenantPhone" << "  5551234  " << "" << true << true << "555-1234" << false;
        QTest::newRow("phone: 7 digits with blanks inside") << "txtTenantPhone" << "555 12 34" << "" << true << true << "" << true;
        QTest::newRow("phone: format off keeps it") << "txtTenantPhone" << "(555)1234567" << "" << true << false << "(555)1234567"
                                                    << false;
        QTest::newRow("phone: empty stays empty") << "txtTenantPhone" << "" << "" << true << true << "" << false;
        QTest::newRow("phone: cut to 36") << "txtTenantPhone" << "555-" + QString(40, u'1') << "" << true << true
                                          << "555-" + QString(32, u'1') << false;
    }

    void typingAndLeaving()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(bool, leave);
        QFETCH(bool, autoPhone);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        const Box* b = EntryRules::box(box);
        QVERIFY(b);
        QString text = before;
        for (const QChar key : keys) {
            const QChar c = typed(*b, text, key);
            if (c == QChar(Backspace))
                text.chop(1);
            else if (!c.isNull())
                text += c;
        }
        bool wasRefused = false;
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
        QStringList chain{QStringLiteral("txtUnitNumber")};
        while (chain.size() < 30) {
            const Box* b = box(chain.last());
            if (!b || !b->enterTo || chain.last() == QLatin1String(b->enterTo))
                break;
            chain << QString::fromLatin1(b->enterTo);
        }
        QCOMPARE(chain, (QStringList{"txtUnitNumber", "txtCallInDate", "txtCompletedDate", "txtTenantName", "txtTenantPhone",
                                     "txtTakenBy", "txtAssignedTo", "txtTimeLabels_0", "txtTimeLabels_1"}));
        // Enter in Time Out stays there; the rest of the screen runs on from the hours box.
        QCOMPARE(QString::fromLatin1(box(QStringLiteral("txtTimeLabels_1"))->enterTo), QStringLiteral("txtTimeLabels_1"));
        QCOMPARE(QString::fromLatin1(box(QStringLiteral("txtCostofmainRepair"))->enterTo), QStringLiteral("txtTotalManHours"));
        QCOMPARE(QString::fromLatin1(box(QStringLiteral("txtTotalManHours"))->enterTo), QStringLiteral("txtWorkOrderToBeDone"));
        QStringList tail{QStringLiteral("ckPriority")};
        while (const Box* b = box(tail.last()))
            tail << QString::fromLatin1(b->enterTo);
        QCOMPARE(tail, (QStringList{"ckPriority", "ckMoveIn", "txtSpecialInfo", "cmbBackCharge", "cmbAlert", "cmdNewWorkOrder"}));
        QVERIFY(!box(QStringLiteral("txtWorkOrderToBeDone"))->enterTo);
        QVERIFY(!box(QStringLiteral("txtCompletedWork"))->enterTo);
    }

    void pickListOpeners()
    {
        QCOMPARE(box(QStringLiteral("txtUnitNumber"))->f12, PickList::UnitNumber);
        QCOMPARE(box(QStringLiteral("txtUnitNumber"))->doubleClick, PickList::UnitNumber);
        QCOMPARE(box(QStringLiteral("txtTakenBy"))->f12, PickList::TakenBy);
        QCOMPARE(box(QStringLiteral("txtTakenBy"))->doubleClick, PickList::TakenBy);
        QCOMPARE(box(QStringLiteral("txtAssignedTo"))->f12, PickList::AssignedTo);
        QCOMPARE(box(QStringLiteral("txtSpecialInfo"))->f12, PickList::SpecialInfo);
        QCOMPARE(box(QStringLiteral("txtSpecialInfo"))->doubleClick, PickList::None);
        QCOMPARE(box(QStringLiteral("cmbBackCharge"))->f12, PickList::BackCharge);
        QCOMPARE(box(QStringLiteral("txtTenantName"))->f12, PickList::None);
        QVERIFY(passesFocusOn(QStringLiteral("txtPropertyName")));
        QVERIFY(passesFocusOn(QStringLiteral("txtData1Caption")));
        QVERIFY(passesFocusOn(QStringLiteral("txtWorkOrderNumber")));
        QVERIFY(!passesFocusOn(QStringLiteral("txtUnitNumber")));
    }

    void categoryTyping_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letter") << QChar(u'a') << true;
        QTest::newRow("blank") << QChar(u' ') << true;
        QTest::newRow("euro (128)") << QChar(u'\u20AC') << true;
        QTest::newRow("3/4 (190)") << QChar(u'\u00BE') << true;
        QTest::newRow("inverted question mark (191)") << QChar(u'\u00BF') << false;
        QTest::newRow("e acute (233)") << QChar(u'\u00E9') << false;
        QTest::newRow("outside the code page, read as ? (63)") << QChar(u'\u0141') << true;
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
        QVERIFY(mapButtonShown(true, QStringLiteral("12 MAIN ST")));
        QVERIFY(!mapButtonShown(true, QString()));
        QVERIFY(!mapButtonShown(false, QStringLiteral("PLUMBING")));
    }

    void takenBy()
    {
        QCOMPARE(enteringTakenBy(QString(), true).unlock, true);
        QCOMPARE(enteringTakenBy(QString(), true).fillName, false);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), true).fillName, true);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), false).fillName, false);
        QCOMPARE(enteringTakenBy(QStringLiteral("ANN"), true).unlock, false);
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
        QTest::newRow("plain") << "https://maps.example.org/" << "12 MAIN ST"
                               << "https://maps.example.org/maps?f=q&hl=en&q=12%20MAIN%20ST";
        QTest::newRow("& # + stay in the value") << "https://maps.example.org/" << "A&B #4 +1"
                                                 << "https://maps.example.org/maps?f=q&hl=en&q=A%26B%20%234%20%2B1";
        QTest::newRow("= and %") << "https://maps.example.org/" << "X=1 50%" << "https://maps.example.org/maps?f=q&hl=en&q=X%3D1%2050%25";
        QTest::newRow("accented") << "https://maps.example.org/" << "CAF\u00c9" << "https://maps.example.org/maps?f=q&hl=en&q=CAF%C3%89";
        QTest::newRow("base without its slash") << "https://maps.example.org/a" << "1"
                                                << "https://maps.example.org/a/maps?f=q&hl=en&q=1";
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
        QTest::newRow("new order: check by the menu")
            << " B-10 " << true << false << true << true << false << "B-10" << int(Then::DupeCheck);
        QTest::newRow("new order: check by the add right") << "B-10" << true << false << true << false << true << "B-10"
                                                           << int(Then::DupeCheck);
        QTest::newRow("new order: neither") << "B-10" << true << false << true << false << false << "B-10" << int(Then::Nothing);
        QTest::newRow("new order: description typed") << "B-10" << true << false << false << true << true << "B-10" << int(Then::Nothing);
        QTest::newRow("new order: empty unit") << "   " << true << false << true << true << true << "" << int(Then::AskMissingUnit);
        QTest::newRow("new order: empty, list open") << "" << true << true << true << true << true << "" << int(Then::Nothing);
        QTest::newRow("stored order: never checked") << "B-10" << false << false << true << true << true << "B-10" << int(Then::Nothing);
        QTest::newRow("stored order: emptied") << "" << false << false << true << true << true << "" << int(Then::RefuseEmptyUnit);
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
        const UnitBox::LeaveOutcome out = UnitBox::leave({text, addMode, listOpen, descriptionEmpty, menuChecked, addRight});
        QCOMPARE(out.text, kept);
        QCOMPARE(int(out.then), then);
    }

    void unitBoxTyping()
    {
        bool removed = false;
        QCOMPARE(UnitBox::withoutApostrophes(QStringLiteral("'B-1'0"), &removed), QStringLiteral("B-10"));
        QVERIFY(removed);
        QCOMPARE(UnitBox::withoutApostrophes(QStringLiteral("B-10"), &removed), QStringLiteral("B-10"));
        QVERIFY(!removed);
        const UnitBox::Completion c = UnitBox::complete(QStringLiteral("B-1"), QStringLiteral("B-10"));
        QCOMPARE(c.text, QStringLiteral("B-10"));
        QCOMPARE(c.selectionStart, 3);
        QCOMPARE(c.selectionLength, 1);
        const UnitBox::Completion none = UnitBox::complete(QStringLiteral("Q"), QString());
        QCOMPARE(none.text, QStringLiteral("Q"));
        QCOMPARE(none.selectionStart, 1);
        QCOMPARE(none.selectionLength, 0);
        QCOMPARE(UnitBox::missingUnitTitle(QStringLiteral("Apt")), QStringLiteral("Velmora Software - Error = Missing Apt"));
    }

    void pickListTexts()
    {
        const PickListLabels l{QStringLiteral("Gate Code"), QStringLiteral("Damages"), QStringLiteral("Apartment")};
        QCOMPARE(pickListCaption(PickListKind::SpecialInfo, l), QStringLiteral("Gate Code"));
        QCOMPARE(pickListAddPrompt(PickListKind::SpecialInfo, l), QStringLiteral("Input a new Gate Code."));
        QCOMPARE(pickListAddTitle(PickListKind::SpecialInfo, l), QStringLiteral("Add Gate Code"));
        // The back-charge list keeps its fixed texts whatever its caption.
        QCOMPARE(pickListCaption(PickListKind::BackCharge, l), QStringLiteral("Damages"));
        QCOMPARE(pickListAddTitle(PickListKind::BackCharge, l), QStringLiteral("Add Back Charge"));
        QCOMPARE(pickListCaption(PickListKind::UnitNumber, l), QStringLiteral("Enter Apartment"));
        QCOMPARE(pickListAddTitle(PickListKind::UnitNumber, l), QStringLiteral("Apartment"));
        QCOMPARE(QString::fromLatin1(pickListDesign(PickListKind::TakenBy).file), QStringLiteral("TakenBy.txt"));
        QCOMPARE(assignedToReceiver(1).window, PickReceiver::Window::Workers);
        QCOMPARE(QString::fromLatin1(assignedToReceiver(4).box), QStringLiteral("Text21"));
        QCOMPARE(assignedToReceiver(5).window, PickReceiver::Window::Main);
        QCOMPARE(assignedToReceiver(0).window, PickReceiver::Window::None);
        QCOMPARE(assignedToReceiver(6).window, PickReceiver::Window::None);
    }
};

QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_entryrules.moc"
