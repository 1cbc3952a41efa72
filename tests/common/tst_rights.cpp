// What each set of rights restricts on the main window, decided without a window.
#include "common/Rights.h"

#include <QTest>

namespace {

const QString User = QStringLiteral("PAT");

} // namespace

Q_DECLARE_METATYPE(Rights)

class TestRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allows_data()
    {
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("admin");
        QTest::newRow("nobody logged in") << Rights{} << true << true << true << true;
        QTest::newRow("administrator") << Rights{User, true, false, false, false} << true << true << true << true;
        QTest::newRow("no right at all") << Rights{User} << false << false << false << false;
        QTest::newRow("print") << Rights{User, false, true} << true << false << false << false;
        QTest::newRow("add") << Rights{User, false, true, true} << true << true << false << false;
        QTest::newRow("edit alone also adds") << Rights{User, false, false, false, true} << false << true << true << false;
    }
    void allows()
    {
        QFETCH(Rights, rights);
        QFETCH(bool, print);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, admin);
        QCOMPARE(rights.allows(Rights::Right::Print), print);
        QCOMPARE(rights.allows(Rights::Right::Add), add);
        QCOMPARE(rights.allows(Rights::Right::Edit), edit);
        QCOMPARE(rights.allows(Rights::Right::Administrator), admin);
    }

    // One click on a rights box: what it needs is ticked with it, what needs it is cleared with it.
    void afterAClick_data()
    {
        QTest::addColumn<Rights>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("wasTicked");
        QTest::addColumn<Rights>("after");
        using R = Rights::Right;
        QTest::newRow("admin on ticks all") << Rights{} << int(R::Administrator) << false << Rights{{}, true, true, true, true};
        QTest::newRow("edit on ticks print and add") << Rights{} << int(R::Edit) << false << Rights{{}, false, true, true, true};
        QTest::newRow("edit off clears admin") << Rights{{}, true, true, true, true} << int(R::Edit) << true
                                               << Rights{{}, false, true, true, false};
        QTest::newRow("add on ticks print") << Rights{} << int(R::Add) << false << Rights{{}, false, true, true, false};
        QTest::newRow("add off clears edit, keeps print") << Rights{{}, false, true, true, true} << int(R::Add) << true
                                                          << Rights{{}, false, true, false, false};
        QTest::newRow("add off keeps print") << Rights{{}, false, false, true, false} << int(R::Add) << true
                                             << Rights{{}, false, true, false, false};
        QTest::newRow("print off clears all") << Rights{{}, true, true, true, true} << int(R::Print) << true << Rights{};
    }
    void afterAClick()
    {
        QFETCH(Rights, before);
        QFETCH(int, clicked);
        QFETCH(bool, wasTicked);
        QFETCH(Rights, after);
        QCOMPARE(afterRightClicked(before, Rights::Right(clicked), wasTicked), after);
    }

    void restrictions_data()
    {
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<bool>("unrestricted");
        QTest::addColumn<QStringList>("shownAgain");   // of the hideable items
        QTest::addColumn<QStringList>("enabledAgain");
        QTest::addColumn<QStringList>("unlocked");
        QTest::addColumn<bool>("print");
        const QStringList none;
        QTest::newRow("nobody") << Rights{} << true << none << none << none << true;
        QTest::newRow("administrator") << Rights{User, true} << true << none << none << none << true;
        // A logged-in user without any right gets the print-only restrictions and no print button.
        QTest::newRow("no right") << Rights{User} << false << none << none << none << false;
        QTest::newRow("print") << Rights{User, false, true} << false << none << none << none << true;
        QTest::newRow("print and add") << Rights{User, false, true, true} << false
                                       << QStringList{QStringLiteral("mnuNewWorkOrder"), QStringLiteral("mnuUpdateRecord")}
                                       << QStringList{QStringLiteral("cmdNewWorkOrder")} << none << true;
        QStringList unlocked = Restrictions::lockable();
        unlocked.removeAll(QStringLiteral("txtTakenBy"));
        QTest::newRow("editor")
            << Rights{User, false, true, true, true} << false
            << QStringList{QStringLiteral("mnuBackup"),       QStringLiteral("mnuRestore"),  QStringLiteral("mnuNewWorkOrder"),
                           QStringLiteral("mnuUpdateRecord"), QStringLiteral("MnuSettings"), QStringLiteral("mnuPrintInvoice"),
                           QStringLiteral("upCallInDate"),    QStringLiteral("UpDown1")}
            << Restrictions::disableable() << unlocked << true;
    }
    void restrictions()
    {
        QFETCH(Rights, rights);
        QFETCH(bool, unrestricted);
        QFETCH(QStringList, shownAgain);
        QFETCH(QStringList, enabledAgain);
        QFETCH(QStringList, unlocked);
        QFETCH(bool, print);
        const Restrictions r = restrictionsFor(rights);
        QCOMPARE(r.unrestricted, unrestricted);
        QCOMPARE(r.printEnabled, print);
        if (unrestricted) {
            QVERIFY(r.hidden.isEmpty() && r.disabled.isEmpty() && r.locked.isEmpty());
            return;
        }
        auto without = [](QStringList all, const QStringList& released) {
            for (const QString& n : released)
                all.removeAll(n);
            return all;
        };
        QCOMPARE(r.hidden, without(Restrictions::hideable(), shownAgain));
        QCOMPARE(r.disabled, without(Restrictions::disableable(), enabledAgain));
        QCOMPARE(r.locked, without(Restrictions::lockable(), unlocked));
        // The inventory menus stay hidden for everyone who is not an administrator.
        QVERIFY(r.hidden.contains(QStringLiteral("mnuInventoryTallix")));
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
