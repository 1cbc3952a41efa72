// What each set of rights restricts on the main window, decided without a window.
#include "common/Rights.h"

#include <QTest>

namespace {

// Any non-empty user name makes a row count as logged in; rows built as Rights{} or Rights{{},
// ...} leave the user empty.
const QString User = QStringLiteral("PAT");

} // namespace

// Registered so that Rights can serve as a column type in the data tables and be fetched with
// QFETCH.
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
        // Constructor arguments run user, administrator, print, add, edit, as the expected columns
        // show: with no user every right is allowed, and an administrator is allowed all four even
        // with the other flags false.
        QTest::newRow("nobody logged in") << Rights{} << true << true << true << true;
        QTest::newRow("administrator") << Rights{User, true, false, false, false} << true << true << true << true;
        QTest::newRow("no right at all") << Rights{User} << false << false << false << false;
        QTest::newRow("print") << Rights{User, false, true} << true << false << false << false;
        QTest::newRow("add") << Rights{User, false, true, true} << true << true << false << false;
        // Edit on its own grants add but not print, so allows does not treat the rights as a
        // strict ladder.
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
        // Held as an int and cast back to Rights::Right in afterAClick, so the enum needs no
        // metatype of its own.
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("wasTicked");
        QTest::addColumn<Rights>("after");
        using R = Rights::Right;
        QTest::newRow("admin on ticks all") << Rights{} << int(R::Administrator) << false << Rights{{}, true, true, true, true};
        QTest::newRow("edit on ticks print and add") << Rights{} << int(R::Edit) << false << Rights{{}, false, true, true, true};
        // Unticking edit takes administrator with it but keeps print and add.
        QTest::newRow("edit off clears admin") << Rights{{}, true, true, true, true} << int(R::Edit) << true
                                               << Rights{{}, false, true, true, false};
        QTest::newRow("add on ticks print") << Rights{} << int(R::Add) << false << Rights{{}, false, true, true, false};
        QTest::newRow("add off clears edit, keeps print") << Rights{{}, false, true, true, true} << int(R::Add) << true
                                                          << Rights{{}, false, true, false, false};
        // Unticking add here also ticks print, which was clear before; both add-off rows expect
        // print set afterwards.
        QTest::newRow("add off keeps print") << Rights{{}, false, false, true, false} << int(R::Add) << true
                                             << Rights{{}, false, true, false, false};
        // Unticking print empties every flag, which gives back the default Rights{}.
        QTest::newRow("print off clears all") << Rights{{}, true, true, true, true} << int(R::Print) << true << Rights{};
    }
    void afterAClick()
    {
        QFETCH(Rights, before);
        QFETCH(int, clicked);
        QFETCH(bool, wasTicked);
        QFETCH(Rights, after);
        // Compares whole Rights values, so this relies on Rights having an equality operator.
        QCOMPARE(afterRightClicked(before, Rights::Right(clicked), wasTicked), after);
    }

    // Which controls the rights hold back, by the right that releases them.
    void heldBack_data()
    {
        QTest::addColumn<Rights>("rights");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<QList<bool>>("held");   // released by print, add, edit, administrator
        const QList<bool> none{false, false, false, false};
        QTest::newRow("nobody") << Rights{} << false << none;
        // Nobody logged in and an administrator are the two unrestricted rows; every other row
        // expects restricts() to be true.
        QTest::newRow("administrator") << Rights{User, true} << false << none;
        // A logged-in user without any right gets the print-only restrictions and no print button.
        QTest::newRow("no right") << Rights{User} << true << QList<bool>{true, true, true, true};
        QTest::newRow("print") << Rights{User, false, true} << true << QList<bool>{false, true, true, true};
        QTest::newRow("print and add") << Rights{User, false, true, true} << true << QList<bool>{false, false, true, true};
        QTest::newRow("editor") << Rights{User, false, true, true, true} << true << QList<bool>{false, false, false, true};
        // Edit releases what add does; the inventory stays with the administrators.
        QTest::newRow("edit alone") << Rights{User, false, false, false, true} << true << QList<bool>{true, false, false, true};
        // An empty user with a right set is still restricted, so restricts() does not just check
        // whether a user is logged in.
        QTest::newRow("rights without a user") << Rights{{}, false, true} << true << QList<bool>{false, true, true, true};
    }
    void heldBack()
    {
        QFETCH(Rights, rights);
        QFETCH(bool, restricted);
        QFETCH(QList<bool>, held);
        QCOMPARE(restricts(rights), restricted);
        using R = Rights::Right;
        // Built in the same order as the held column: print, add, edit, administrator.
        QCOMPARE((QList<bool>{holdsBack(rights, R::Print), holdsBack(rights, R::Add), holdsBack(rights, R::Edit),
                              holdsBack(rights, R::Administrator)}),
                 held);
    }
};

// Creates a QCoreApplication but no GUI application for the run.
QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
