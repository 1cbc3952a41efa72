#include "common/Rights.h"

bool Rights::allows(Right right) const
{
    if (administrator)
        return true;
    if (user.isEmpty() && !print && !add && !edit)
        return true;
    switch (right) {
    case Right::Print: return print;
    case Right::Add: return add || edit;
    case Right::Edit: return edit;
    case Right::Administrator: return false;
    }
    return false;
}

const QStringList& Restrictions::hideable()
{
    static const QStringList names = {QStringLiteral("mnuBackup"),     QStringLiteral("mnuRestore"),     QStringLiteral("mnuInventoryTallix"),
                                      QStringLiteral("mnuInventoryReduction"), QStringLiteral("mnuNewWorkOrder"), QStringLiteral("mnuUpdateRecord"),
                                      QStringLiteral("MnuSettings"),   QStringLiteral("mnuPrintInvoice"), QStringLiteral("upCallInDate"),
                                      QStringLiteral("UpDown1")};
    return names;
}

const QStringList& Restrictions::disableable()
{
    // The Update menu item goes with its button: a user who may not change an order finds neither.
    static const QStringList names = {QStringLiteral("cmdNewWorkOrder"), QStringLiteral("cmdUpdateRecord"), QStringLiteral("mnuUpdateRecord"),
                                      QStringLiteral("ckPriority"), QStringLiteral("lblMoveInInspection"), QStringLiteral("ckMoveIn")};
    return names;
}

const QStringList& Restrictions::lockable()
{
    static const QStringList names = {
        QStringLiteral("txtUnitNumber"),       QStringLiteral("txtCompletedDate"), QStringLiteral("txtTenantName"),
        QStringLiteral("txtTenantPhone"),      QStringLiteral("txtAssignedTo"),    QStringLiteral("txtWorkOrderToBeDone"),
        QStringLiteral("txtCompletedWork"),    QStringLiteral("txtSpecialInfo"),   QStringLiteral("cmbAlert"),
        QStringLiteral("txtAlert"),            QStringLiteral("txtTakenBy"),       QStringLiteral("txtEmailMeHere"),
        QStringLiteral("txtCostofmainRepair"), QStringLiteral("txtTotalManHours"), QStringLiteral("txtTimeLabels_0"),
        QStringLiteral("txtTimeLabels_1"),     QStringLiteral("cmbBackCharge")};
    return names;
}

Rights afterRightClicked(Rights b, Rights::Right clicked, bool wasTicked)
{
    auto set = [&b](bool print, bool add, bool edit, bool admin) {
        b.print = print;
        b.add = add;
        b.edit = edit;
        b.administrator = admin;
        return b;
    };
    switch (clicked) {
    case Rights::Right::Administrator:
        return wasTicked ? set(b.print, b.add, b.edit, false) : set(true, true, true, true);
    case Rights::Right::Edit:
        return wasTicked ? set(b.print, b.add, false, false) : set(true, true, true, b.administrator);
    case Rights::Right::Add:
        if (!wasTicked)
            return set(b.print || !b.edit, true, b.edit, b.administrator);
        return b.edit ? set(b.print, false, false, false) : set(true, false, false, b.administrator);
    case Rights::Right::Print:
        return wasTicked ? set(false, false, false, false) : set(true, b.add, b.edit, b.administrator);
    }
    return b;
}

Restrictions restrictionsFor(const Rights& rights)
{
    Restrictions r;
    if (rights.administrator)
        return r;
    // Any logged-in user who is not an administrator starts from the print-only restrictions,
    // whether or not the print right itself is set; add and edit then release them.
    if (rights.user.isEmpty() && !rights.print && !rights.add && !rights.edit)
        return r;
    r.unrestricted = false;
    r.hidden = Restrictions::hideable();
    r.disabled = Restrictions::disableable();
    r.locked = Restrictions::lockable();
    // Without the print right there is nothing to print with.
    r.printEnabled = rights.print;
    if (rights.add) {
        r.hidden.removeAll(QStringLiteral("mnuNewWorkOrder"));
        r.hidden.removeAll(QStringLiteral("mnuUpdateRecord"));
        r.disabled.removeAll(QStringLiteral("cmdNewWorkOrder"));
    }
    if (rights.edit) {
        for (const char* n : {"mnuBackup", "mnuRestore", "upCallInDate", "UpDown1", "mnuNewWorkOrder", "mnuUpdateRecord", "MnuSettings",
                              "mnuPrintInvoice"})
            r.hidden.removeAll(QString::fromLatin1(n));
        r.disabled.clear();
        // Taken By stays as the order was taken.
        r.locked = {QStringLiteral("txtTakenBy")};
    }
    return r;
}
