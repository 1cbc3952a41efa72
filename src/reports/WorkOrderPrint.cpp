/*
 * Builds the work-order print page as a PageForm measured in twips. layOut places a fixed table of
 * elements in one of three layouts: standard, custom label (the same elements at other positions,
 * plus CustomUnitNumber), or contractor (the sheet's header through MoveInspection at custom
 * positions, then contractorBody). buildPage then sets the unit-number font, ink saver and box
 * option, sizes UnitNum, hides or moves elements for the chosen section, and fills the text from
 * the Order and Preferences. It centres the company name last, because the width comes from the
 * filled text. Every later step finds elements by name, so the names in the tables, BottomMoves,
 * TopOnlyHidden and fill must match.
 */
#include "reports/WorkOrderPrint.h"

#include "platform/Settings.h"
#include "common/Keys.h"
#include "platform/VbFormat.h"
#include "common/Keys.h"

#include <algorithm>
#include <cmath>

namespace WorkOrderPrint {

namespace {

// Labels print in this font; text boxes use TextBoxFont at 9.75 point, their contents inset by
// TextBoxInset twips.
const QString LabelFont = QStringLiteral("Times New Roman");
const QString TextBoxFont = QStringLiteral("MS Sans Serif");
constexpr int TextBoxInset = 30;
// A resident message equal to this exact text prints as an empty Message.
const QString NoMessage = QStringLiteral("Resident Message Not Setup.");

enum class Kind { Label, TextBox, Box };

struct Place {
    // A left of -1 marks an element absent from that page, and layOut skips it. The default
    // Place{} has that value, which is how CustomUnitNumber is left off the standard page.
    int left = -1;   // -1: the page has no such element
    int top = 0;
    int width = 0;
    int height = 0;
};

// One element of the standard and the custom-label page, in the order of their design.
struct Element {
    // The name is the key every later step uses to find the element. standard and custom are its
    // two positions; size, bold, autoSize and text matter only for labels, and text is fixed text,
    // while other labels get theirs in fill.
    const char* name;
    Kind kind;
    Place standard;
    Place custom;
    // The defaults are 9 point, bold and not sized to the text; each table row overrides only the
    // trailing values it lists.
    qreal size = 9.0;
    bool bold = true;
    bool autoSize = false;
    QString text{};
};

QString repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

// For example, "Signature:", 65 underscores, 3 spaces, "Date:" and 20 underscores make 103
// characters on one line.
QString signatureLine()
{
    return QStringLiteral("Signature:") + repeat('_', 65) + repeat(' ', 3) + QStringLiteral("Date:") + repeat('_', 20);
}

QString timeInTimeOut()
{
    return QStringLiteral("Time In:") + repeat(' ', 39) + QStringLiteral("Time Out: ");
}

const QList<Element>& sheetElements()
{
    // Built once on first use. The order matters: BottomOnly hides the run from WorkOrderNumber to
    // lblSeperator, and the contractor header stops at MoveInspection. Most rows below the unit
    // number sit lower on the custom page (for example, TenantName at 840 or 1080) to leave room
    // for the taller custom unit label.
    static const QList<Element> elements = {
        {"CompanyName", Kind::Label, {4830, 0, 1515, 255}, {4830, 0, 1515, 255}, 11.25, true, true},
        {"BoxPrint", Kind::Box, {120, 315, 11175, 1980}, {120, 315, 11175, 2220}},
        {"WorkOrderNumber", Kind::Label, {180, 360, 1905, 225}, {180, 360, 1905, 225}},
        {"CallInDate", Kind::Label, {2160, 360, 885, 225}, {2160, 360, 885, 225}, 9, true, true},
        {"CompletedDate", Kind::Label, {4440, 360, 1230, 225}, {4440, 360, 1230, 225}, 9, true, true},
        {"lblPrintDate", Kind::Label, {7080, 360, 825, 225}, {7080, 360, 825, 225}, 9, true, true},
        {"PrintTime", Kind::Label, {9240, 360, 825, 225}, {9240, 360, 825, 225}, 9, true, true},
        // Standard page: 9 point, sized to its text; custom label: 8.25 point in its box.
        {"UnitNumber", Kind::Label, {180, 600, 990, 225}, {180, 600, 1155, 375}},
        {"UnitNum", Kind::Label, {1320, 600, 9855, 270}, {1440, 600, 9735, 270}, 9.75},
        {"TenantName", Kind::Label, {180, 840, 5970, 225}, {180, 1080, 5970, 225}},
        {"AssignedTo", Kind::Label, {180, 1080, 5970, 225}, {180, 1320, 5965, 225}},
        {"PhoneNumber", Kind::Label, {6240, 1080, 4740, 225}, {6240, 1320, 4740, 225}},
        {"SpecialInfo", Kind::Label, {180, 1320, 5955, 225}, {180, 1560, 5955, 225}},
        {"BackCharge", Kind::Label, {6240, 1320, 4935, 225}, {6240, 1560, 4935, 225}},
        {"CostOfRepair", Kind::Label, {180, 1560, 2115, 225}, {180, 1800, 2115, 225}},
        {"DaysOpen", Kind::Label, {2400, 1560, 825, 225}, {2400, 1800, 825, 225}, 9, true, true},
        {"AlertSetFor", Kind::Label, {4080, 1560, 945, 225}, {4080, 1800, 945, 225}, 9, true, true},
        {"TakenBy", Kind::Label, {6240, 1560, 4980, 225}, {6240, 1800, 4980, 225}},
        {"lblTimeIn", Kind::Label, {180, 1800, 1815, 255}, {180, 2040, 1815, 255}},
        {"lblTimeOut", Kind::Label, {2400, 1800, 1695, 255}, {2400, 2040, 1695, 255}},
        {"lblTtotalManHours", Kind::Label, {4080, 1800, 2055, 255}, {4080, 2040, 2055, 255}},
        {"PriorityWorkOrder", Kind::Label, {6240, 1800, 2490, 225}, {6240, 2040, 2490, 225}, 9, true, true},
        {"MoveInspection", Kind::Label, {8880, 1800, 2295, 225}, {8880, 2040, 2295, 225}, 9, true, true},
        {"CustomerAddressTop", Kind::Label, {180, 2040, 10935, 255}, {180, 2280, 10935, 255}},
        {"WorkRequested", Kind::Label, {240, 2310, 1500, 225}, {240, 2550, 1500, 225}, 9.75, true, true,
         QStringLiteral("(Work Requested)")},
        {"WorkToBeDone1", Kind::TextBox, {240, 2520, 10935, 1650}, {240, 2760, 10935, 1650}},
        {"TimeInTimeOut1", Kind::Label, {240, 4320, 3330, 225}, {240, 4560, 3330, 225}, 9.75, true, true,
         timeInTimeOut()},
        {"OfficeCopy", Kind::Label, {240, 4665, 1920, 225}, {240, 4785, 1920, 225}, 9.75, true, true,
         QStringLiteral("(OFFICE COPY ONLY)")},
        {"Description1", Kind::Label, {240, 4920, 2775, 225}, {240, 5040, 2775, 225}, 9.75, true, true,
         QStringLiteral("(Description of Work Completed:)")},
        {"WorkCompleted1", Kind::TextBox, {240, 5160, 10935, 1650}, {240, 5280, 10935, 1650}},
        {"SignatureLine1", Kind::Label, {240, 7080, 10290, 225}, {240, 7200, 10290, 225}, 9.75, false, true,
         signatureLine()},
        {"RipPaper1", Kind::Label, {240, 7395, 3390, 120}, {240, 7515, 3390, 120}, 5.25, false, true,
         QStringLiteral("TEAR PAPER ON LINE BELOW - LEAVE BOTTOM HALF WITH TENANT")},
        {"lblSeperator", Kind::Label, {240, 7560, 10080, 225}, {240, 7680, 10080, 225}, 9.75, true, true,
         repeat('=', 96)},
        {"ResidentCopy", Kind::Label, {240, 7800, 1095, 195}, {240, 7920, 1095, 195}, 8.25, true, true},
        {"WorkOrderAndCallInDate", Kind::Label, {240, 8040, 2220, 225}, {240, 8160, 2220, 225}, 9.75, true, true},
        {"CustomUnitNumber", Kind::Label, {}, {240, 8400, 11040, 225}, 9.75},
        {"CustomerAddress", Kind::Label, {240, 8280, 11055, 255}, {240, 8640, 11055, 255}, 9.75},
        {"WorkRequested2", Kind::Label, {240, 8520, 10920, 225}, {240, 8880, 11040, 225}},
        {"WorkToBeDone2", Kind::TextBox, {240, 8760, 10935, 1650}, {240, 9120, 10935, 1650}},
        {"PartsOnOrder", Kind::Label, {240, 10560, 3315, 225}, {240, 10920, 3315, 225}, 9.75, true, true,
         QStringLiteral("COMPLETED") + repeat(' ', 11) + QStringLiteral("PARTS ON ORDER")},
        {"Brackets", Kind::Label, {240, 10800, 2490, 225}, {240, 11160, 2490, 225}, 9.75, true, true,
         repeat(' ', 11) + QStringLiteral("[  ]") + repeat(' ', 35) + QStringLiteral("[  ]")},
        {"TimeInTimeOut2", Kind::Label, {240, 11160, 3330, 225}, {240, 11400, 3330, 225}, 9.75, true, true,
         timeInTimeOut()},
        {"Description2", Kind::Label, {240, 11400, 2775, 225}, {240, 11640, 2775, 225}, 9.75, true, true,
         QStringLiteral("(Description of Work Completed:)")},
        {"WorkCompleted2", Kind::TextBox, {240, 11640, 10935, 1650}, {240, 11880, 10935, 1650}},
        {"Signature2", Kind::Label, {240, 13560, 10290, 225}, {240, 13800, 10290, 225}, 9.75, false, true,
         signatureLine()},
        {"Message", Kind::Label, {240, 13800, 11025, 675}, {240, 14040, 11100, 675}},
    };
    return elements;
}

// The contractor report below its header.
const QList<Element>& contractorBody()
{
    // Only the standard places are filled, because layOut passes e.standard for these rows. The
    // two text boxes are 4380 high, against 1650 on the sheet.
    static const QList<Element> elements = {
        {"WorkRequested", Kind::Label, {240, 2400, 1500, 225}, {}, 9.75, true, true, QStringLiteral("(Work Requested)")},
        {"WorkToBeDone1", Kind::TextBox, {240, 2760, 10935, 4380}, {}},
        {"Label1", Kind::Label, {240, 7320, 1575, 225}, {}, 9.75, true, true, QStringLiteral("(Work Completed:)")},
        {"LBLCompletedWork", Kind::TextBox, {240, 7680, 10935, 4380}, {}},
        {"Label3", Kind::Label, {240, 12360, 10575, 255}, {}, 9.75, false, false,
         QStringLiteral("Signature:") + repeat('_', 67) + repeat(' ', 3) + QStringLiteral("Date:") + repeat('_', 20)},
        {"Label2", Kind::Label, {240, 13005, 10575, 375}, {}, 9.75, false, false,
         QStringLiteral("Contractors Completion:") + repeat('_', 55) + repeat(' ', 4) + QStringLiteral("Date:")
             + repeat('_', 20)},
        {"SignatureLine1", Kind::Label, {240, 13680, 10455, 225}, {}, 9.75, false, true,
         QStringLiteral("Verified:") + repeat('_', 68) + repeat(' ', 3) + QStringLiteral("Date:") + repeat('_', 20)},
        {"PoweredBy2", Kind::Label, {240, 14160, 9540, 120}, {}, 5.25, false, true},
    };
    return elements;
}

// The elements of the bottom section and where "Bottom Section Only" moves them.
struct Move {
    const char* name;
    int standardTop;
    int customTop;
};

// These moves lift the bottom copy to the top of the page; for example, ResidentCopy goes from
// 7800 to 360. CustomUnitNumber's standard top of -1 means it is not moved on the standard page,
// where it does not exist.
const Move BottomMoves[] = {
    {"ResidentCopy", 360, 360},      {"WorkOrderAndCallInDate", 600, 600}, {"CustomUnitNumber", -1, 840},
    {"CustomerAddress", 840, 1080},  {"WorkRequested2", 1080, 1320},       {"WorkToBeDone2", 1320, 1560},
    {"PartsOnOrder", 3120, 3360},    {"Brackets", 3360, 3600},             {"TimeInTimeOut2", 3720, 3840},
    {"Description2", 3960, 4080},    {"WorkCompleted2", 4200, 4320},       {"Signature2", 6120, 6240},
    {"Message", 6360, 6480},
};

// TopOnly hides everything from the tear line down, leaving the office half.
const char* const TopOnlyHidden[] = {
    "RipPaper1",      "lblSeperator",   "ResidentCopy",   "WorkRequested2", "WorkOrderAndCallInDate",
    "CustomUnitNumber", "WorkToBeDone2", "PartsOnOrder",  "Brackets",       "CustomerAddress",
    "TimeInTimeOut2", "Description2",   "WorkCompleted2", "Signature2",     "Message",
};

void addElement(PageForm& form, const Element& e, const Place& at)
{
    const QRect rect(at.left, at.top, at.width, at.height);
    const QString name = QString::fromLatin1(e.name);
    switch (e.kind) {
    case Kind::Box:
        form.add(PageBox{name, rect});
        return;
    case Kind::TextBox: {
        PageLabel box;
        box.name = name;
        box.rect = rect;
        box.fontFamily = TextBoxFont;
        box.pointSize = 9.75;
        box.inset = TextBoxInset;
        form.add(box);
        return;
    }
    case Kind::Label: {
        PageLabel label;
        label.name = name;
        label.rect = rect;
        label.text = e.text;
        label.fontFamily = LabelFont;
        label.pointSize = e.size;
        label.bold = e.bold;
        // CompanyName is the only underlined label.
        label.underline = QLatin1String(e.name) == QLatin1String("CompanyName");
        label.autoSize = e.autoSize;
        form.add(label);
        return;
    }
    }
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

class Filler
{
public:
    // Keeps a reference, so the form must outlive the Filler.
    Filler(PageForm& form) : m_form(form) {}
    void set(const char* name, const QString& text) { m_form.setText(QString::fromLatin1(name), text); }
    // The fill only ever hides: what a section left out stays out.
    void hide(const char* name) { m_form.setVisible(QString::fromLatin1(name), false); }
    // The text is set even when the value is empty, and the element is then hidden. For example,
    // an empty timeIn hides lblTimeIn.
    void hideWhenEmpty(const char* name, const QString& prefix, const QString& value)
    {
        set(name, prefix + value);
        if (value.isEmpty())
            hide(name);
    }

private:
    PageForm& m_form;
};

// For example, caption "Special Info" with an empty value gives "Special Info: NONE", and with
// "Yes" gives "Special Info: Yes".
QString captionWithValue(const QString& caption, const QString& value, const QString& whenEmpty)
{
    return caption + (value.isEmpty() ? whenEmpty : QStringLiteral(": ") + value);
}

void fill(PageForm& form, Page page, const Order& o, const Preferences& p, const QDateTime& now)
{
    Filler f(form);
    // The phone is added to the heading only when the option is on and the phone is not empty.
    QString company = p.companyName;
    if (p.phoneWithCompanyName && !p.companyPhone.isEmpty())
        company += QStringLiteral(" - ") + p.companyPhone;
    f.set("CompanyName", company);

    // The contractor page uses its own date pattern; the others share p.dateFormat.
    const QString datePattern = page == Page::Contractor ? p.contractorDateFormat : p.dateFormat;
    f.set("lblPrintDate", QStringLiteral("Print Date: ") + Vb::formatDate(now.date(), datePattern));
    f.set("PrintTime", QStringLiteral("Print Time: ") + Vb::formatTime(now.time(), QStringLiteral("h:mm AM/PM")));
    f.set("PriorityWorkOrder", o.priority ? p.priorityLabel : QString());
    // The standard page always shows the fixed caption; the others show the user's unit label.
    f.set("UnitNumber", page == Page::Standard ? QStringLiteral("Unit Number:") : p.unitLabel + QLatin1Char(':'));
    f.set("UnitNum", o.unit);
    f.set("WorkOrderNumber", QStringLiteral("Work Order # ") + o.number);
    f.set("AssignedTo", QStringLiteral("Assigned To: ") + o.assignedTo);
    f.set("TenantName", QStringLiteral("Name: ") + o.tenantName);
    f.set("PhoneNumber", QStringLiteral("Phone #: ") + o.phone);
    f.set("TakenBy", QStringLiteral("Taken By: ") + o.takenBy);
    f.set("CallInDate", QStringLiteral("Call-In Date: ") + o.callIn);
    // Both copies of each text box get the same text; the contractor page's LBLCompletedWork gets
    // the completed work too.
    for (const char* n : {"WorkToBeDone1", "WorkToBeDone2"})
        f.set(n, o.workToBeDone);
    for (const char* n : {"WorkCompleted1", "WorkCompleted2", "LBLCompletedWork"})
        f.set(n, o.workCompleted);
    f.set("SpecialInfo", captionWithValue(o.specialInfoCaption, o.specialInfo, QStringLiteral(": NONE")));
    f.set("BackCharge", captionWithValue(o.backChargeCaption, o.backCharge, QStringLiteral(": NONE")));
    f.hideWhenEmpty("lblTtotalManHours", QStringLiteral("Total Man Hours: "), o.totalManHours);
    f.hideWhenEmpty("lblTimeIn", QStringLiteral("Time In: "), o.timeIn);
    f.hideWhenEmpty("lblTimeOut", QStringLiteral("Time Out: "), o.timeOut);
    f.set("AlertSetFor", o.alertList == QLatin1String("Set") ? QStringLiteral("Alert Set For: ") + o.alertDate
                                                             : QStringLiteral("Alert Set For: Not Set"));
    f.set("DaysOpen", QStringLiteral("Days Open: ") + o.daysOpen);
    f.set("MoveInspection", o.moveIn ? o.moveInCaption : QString());
    // With no cost, the standard page ends the caption with ":", and the others with ": ".
    f.set("CostOfRepair", captionWithValue(o.costCaption, o.cost,
                                           page == Page::Standard ? QStringLiteral(":") : QStringLiteral(": ")));
    f.set("CompletedDate", QStringLiteral("Completed Date: ") + o.completed);
    // The contractor page stops here, because everything below belongs to the resident copy.
    if (page == Page::Contractor) {
        f.set("PoweredBy2", p.poweredBy);
        return;
    }

    QString copy;
    // Any copy label other than Resident or Customer leaves the copy line empty. For Customer,
    // each non-blank part is added with its own separator, so blank parts leave no stray
    // separators.
    if (p.copyLabel == CopyLabel::Resident) {
        copy = QStringLiteral("(RESIDENT COPY)    ") + p.companyName;
        if (!blank(p.companyPhone))
            copy += QStringLiteral(" - ") + p.companyPhone;
    } else if (p.copyLabel == CopyLabel::Customer) {
        copy = QStringLiteral("(CUSTOMER COPY)  ") + p.companyName;
        for (const auto& [separator, part] : {std::pair{" - ", p.companyAddress}, std::pair{", ", p.companyCity},
                                             std::pair{", ", p.companyState}, std::pair{" - ", p.companyPhone}}) {
            if (!blank(part))
                copy += QLatin1String(separator) + part;
        }
    }
    f.set("ResidentCopy", copy);

    QString orderLine = QStringLiteral("Work Order # ") + o.number + QStringLiteral("        Call-In Date: ") + o.callIn;
    // The completed date is added only when there is one.
    if (!o.completed.isEmpty())
        orderLine += QStringLiteral("      Completed Date: ") + o.completed;
    f.set("WorkOrderAndCallInDate", orderLine);

    // With address mode off, both address lines are hidden. With it on, the address uses
    // o.category, and for a copy label other than Resident or Customer the lines stay visible but
    // empty.
    if (!p.addressMode) {
        f.hide("CustomerAddressTop");
        f.hide("CustomerAddress");
    } else {
        QString address;
        if (p.copyLabel == CopyLabel::Resident)
            address = QStringLiteral("Resident Address: ") + o.category;
        else if (p.copyLabel == CopyLabel::Customer)
            address = QStringLiteral("Customer Address: ") + o.category;
        f.set("CustomerAddressTop", address);
        f.set("CustomerAddress", address);
    }

    // Only the standard page repeats the unit number here; the custom page shows it in
    // CustomUnitNumber.
    f.set("WorkRequested2", page == Page::Standard ? QStringLiteral("(Work Requested)  Unit Number: ") + o.unit
                                                   : QStringLiteral("(Work Requested)"));
    f.set("CustomUnitNumber", p.unitLabel + QStringLiteral(": ") + o.unit);
    f.set("Message", p.workOrderMessage == NoMessage ? QString() : p.workOrderMessage);
}

// The unit number's size and top; its box grows to one line of the size chosen, so that a
// larger size is not cut at the bottom.
void sizeUnitNumber(PageForm& form, Page page, const Preferences& p, const QString& unit)
{
    // The unit number may not exist on a form; without it there is nothing to size.
    PageLabel* unitNum = form.label(QStringLiteral("UnitNum"));
    if (!unitNum)
        return;
    struct Size {
        int points;
        qreal size;
        int top;
    };
    // A unitFontSize of 10, 12 or 14 picks the size and raises the top as the font grows. Any
    // other value keeps the design size (9.75) and top (600).
    static const Size sizes[] = {{10, 10.0, 600}, {12, 12.0, 570}, {14, 14.0, 560}};
    for (const Size& s : sizes) {
        if (s.points == p.unitFontSize) {
            unitNum->pointSize = s.size;
            unitNum->rect.moveTop(s.top);
        }
    }
    // On the custom page, a unit longer than 39 characters is forced to 10 point at top 600,
    // overriding the chosen size.
    if (page == Page::CustomLabel && unit.size() > 39) {
        unitNum->pointSize = 10.0;
        unitNum->rect.moveTop(600);
    }
    PageLabel oneLine = *unitNum;
    oneLine.text = QStringLiteral("X");
    oneLine.autoSize = true;
    // One line is measured at the final size, and the box only grows. For example, a 14-point line
    // taller than the design height of 270 enlarges the box.
    const int lineHeight = int(std::ceil(pageLabelTextSize(oneLine).height()));
    unitNum->rect.setHeight(std::max(unitNum->rect.height(), lineHeight));
}

// A centred label that sizes itself grows from the middle of its design box.
void centreCompanyName(PageForm& form)
{
    PageLabel* name = form.label(QStringLiteral("CompanyName"));
    if (!name)
        return;
    // The design centre; for example, 4830 + 1515 / 2 = 5587.
    const int centre = name->rect.left() + name->rect.width() / 2;
    const int width = int(std::ceil(pageLabelTextSize(*name).width()));
    // The left edge is clamped to 0, so text wider than twice the centre starts at the page edge.
    name->rect.moveLeft(std::max(0, centre - width / 2));
    name->rect.setWidth(width);
    name->align = PageAlign::Centre;
}

void applySections(PageForm& form, Page page, Section section)
{
    if (section == Section::TopOnly) {
        for (const char* n : TopOnlyHidden)
            form.setVisible(QString::fromLatin1(n), false);
    } else if (section == Section::BottomOnly) {
        // BottomOnly hides the box and every element from WorkOrderNumber through lblSeperator in
        // table order. CompanyName, which comes before WorkOrderNumber, stays visible.
        form.setVisible(QStringLiteral("BoxPrint"), false);
        bool inTop = false;
        for (const Element& e : sheetElements()) {
            const QLatin1String name(e.name);
            if (name == QLatin1String("WorkOrderNumber"))
                inTop = true;
            if (inTop)
                form.setVisible(QString(name), false);
            if (name == QLatin1String("lblSeperator"))
                break;
        }
        // The bottom elements then move up to their top positions for this page; a negative top
        // leaves the element where it is.
        for (const Move& m : BottomMoves) {
            const int top = page == Page::Standard ? m.standardTop : m.customTop;
            if (top >= 0)
                form.setTop(QString::fromLatin1(m.name), top);
        }
    }
}

PageForm layOut(Page page)
{
    if (page == Page::Contractor) {
        PageForm form(11700, 14520);
        for (const Element& e : sheetElements()) {
            // The header takes the custom positions, and MoveInspection is added before the loop
            // stops.
            addElement(form, e, e.custom);
            if (QLatin1String(e.name) == QLatin1String("MoveInspection"))
                break;
        }
        // The box and the alert label are reset here, because the custom positions give the box a
        // height of 2220 and the alert a different width.
        if (PageBox* box = form.box(QStringLiteral("BoxPrint")))
            box->rect.setHeight(1980);
        if (PageLabel* alert = form.label(QStringLiteral("AlertSetFor")))
            alert->rect.setWidth(2025);
        for (const Element& e : contractorBody())
            addElement(form, e, e.standard);
        // Label1 exists because contractorBody was just added, so the result of the lookup is not
        // checked.
        form.label(QStringLiteral("Label1"))->keepBoldWithInkSaver = true;
        // Text boxes in the system's default size: the large boxes are there to hold more text.
        for (const char* n : {"WorkToBeDone1", "LBLCompletedWork"})
            form.label(QString::fromLatin1(n))->pointSize = 8.25;
        return form;
    }
    const bool custom = page == Page::CustomLabel;
    // The custom page is taller: 14760 twips against 14325.
    PageForm form(11700, custom ? 14760 : 14325);
    for (const Element& e : sheetElements()) {
        const Place& at = custom ? e.custom : e.standard;
        if (at.left >= 0)
            addElement(form, e, at);
    }
    // The separator keeps its bold when the ink saver is on.
    form.label(QStringLiteral("lblSeperator"))->keepBoldWithInkSaver = true;
    return form;
}

} // namespace

// The contractor section takes priority; otherwise any unit label that differs from the standard
// text selects the custom page.
Page choosePage(Section section, const QString& unitLabel)
{
    if (section == Section::Contractor)
        return Page::Contractor;
    if (unitLabel != QLatin1String(StandardUnitLabel))
        return Page::CustomLabel;
    return Page::Standard;
}

PageForm buildPage(Page page, const Order& order, const Preferences& prefs, const QDateTime& now)
{
    PageForm form = layOut(page);
    // UnitNumber is in every layout, because it comes before MoveInspection and has both places.
    // The standard page sizes it to its text; the others give it 8.25 point inside its box.
    PageLabel* unitNumber = form.label(QStringLiteral("UnitNumber"));
    if (page == Page::Standard)
        unitNumber->autoSize = true;
    else
        unitNumber->pointSize = 8.25;

    form.setInkSaver(prefs.inkSaver);
    // The box can also be hidden by BottomOnly in applySections.
    if (prefs.boxOff)
        form.setVisible(QStringLiteral("BoxPrint"), false);
    sizeUnitNumber(form, page, prefs, order.unit);
    // Sections apply only to the sheet layouts; the contractor page ignores prefs.section.
    if (page != Page::Contractor)
        applySections(form, page, prefs.section);
    // Fill runs after the sections because Filler only hides, so nothing a section hid is shown
    // again.
    fill(form, page, order, prefs, now);
    // Centring has to follow fill, because the width is measured from the filled company name.
    centreCompanyName(form);
    return form;
}

QString jobName(const QString& unit)
{
    return QStringLiteral("Unit # ") + unit;
}

// The fixed line, then the web address and the email address, joined by " - ".
QString poweredByLine(const QString& webAddress, const QString& emailAddress)
{
    return QStringLiteral("POWERED BY: VELMORA SOFTWARE - MAINTENANCE WORK ORDERS MADE SIMPLE - ") + webAddress
        + QStringLiteral(" - ") + emailAddress;
}

// Both maker addresses are read from settings on each call.
QString makerWebAddress()
{
    return Settings::get(CommonKeys::MakerWebAddress);
}

QString makerEmailAddress()
{
    return Settings::get(CommonKeys::MakerEmailAddress);
}

} // namespace WorkOrderPrint
