/*
 * Tables that map the invoice window's 64 text boxes to their columns and typing limits, each of
 * the ten line rows to its five boxes, and the three status check boxes to their columns. The file
 * also holds the text rules applied when the user leaves the phone and payment-number boxes.
 * Callers reach the tables only through boxes(), line() and statuses(), which return views of the
 * constant arrays. phoneLeft and paymentNumberLeft return the trimmed text unchanged unless it
 * fits their pattern exactly.
 */
#include "invoices/InvoiceRecord.h"

#include <QRegularExpression>

namespace InvoiceRecord {

namespace {

constexpr Box Boxes[] = {
    {"Text1", "Customer_Name", 50}, {"Text2", "Address_1", 50}, {"Text3", "Address_2", 50},
    {"Text4", "City", 25},          {"Text5", "State", 2},      {"Text6", "Zip", 10},
    {"Text7", "Product_1", 10},     {"Text12", "Product_2", 10}, {"Text14", "Product_3", 10},
    {"Text15", "Product_4", 10},    {"Text16", "Product_5", 10}, {"Text17", "Product_6", 10},
    {"Text18", "Product_7", 10},    {"Text19", "Product_8", 10}, {"Text20", "Product_9", 10},
    {"Text21", "Product_10", 10},
    {"Text8", "Description_1", 85},  {"Text13", "Description_2", 85}, {"Text22", "Description_3", 85},
    {"Text23", "Description_4", 85}, {"Text24", "Description_5", 85}, {"Text25", "Description_6", 85},
    {"Text26", "Description_7", 85}, {"Text27", "Description_8", 85}, {"Text28", "Description_9", 85},
    {"Text29", "Description_10", 85},
    {"Text9", "Quantity_1", 4},  {"Text30", "Quantity_2", 4},  {"Text33", "Quantity_3", 4},  {"Text36", "Quantity_4", 4},
    {"Text39", "Quantity_5", 4}, {"Text42", "Quantity_6", 4},  {"Text45", "Quantity_7", 4},  {"Text48", "Quantity_8", 4},
    {"Text51", "Quantity_9", 4}, {"Text54", "Quantity_10", 4},
    {"Text10", "Unit_Price_1", 10}, {"Text31", "Unit_Price_2", 10}, {"Text34", "Unit_Price_3", 10},
    {"Text37", "Unit_Price_4", 10}, {"Text40", "Unit_Price_5", 10}, {"Text43", "Unit_Price_6", 10},
    {"Text46", "Unit_Price_7", 10}, {"Text49", "Unit_Price_8", 10}, {"Text52", "Unit_Price_9", 10},
    {"Text55", "Unit_Price_10", 10},
    {"Text11", "Extended_1", 0}, {"Text32", "Extended_2", 0}, {"Text35", "Extended_3", 0}, {"Text38", "Extended_4", 0},
    {"Text41", "Extended_5", 0}, {"Text44", "Extended_6", 0}, {"Text47", "Extended_7", 0}, {"Text50", "Extended_8", 0},
    {"Text53", "Extended_9", 0}, {"Text56", "Extended_10", 0},
    {"Text62", "Discount", 10},  {"Text64", "Shipping", 10}, {"Text71", "Date_Invoice", 10},
    {"Text72", "Phone_Number", 28}, {"Text73", "Email", 47}, {"Text74", "Details", 98},
    {"Text68", "Invoice_Number", 20}, {"Text67", "Payment_Number", 25},
};
// Stops the build if the table no longer holds the 64 boxes that the header promises.
static_assert(std::size(Boxes) == 64);

// Row n - 1 lists line n's boxes as product, description, quantity, unit price and extended, and
// must name the same boxes as the Line entries in Boxes.
constexpr LineBoxes Lines[10] = {
    {"Text7", "Text8", "Text9", "Text10", "Text11"},     {"Text12", "Text13", "Text30", "Text31", "Text32"},
    {"Text14", "Text22", "Text33", "Text34", "Text35"},  {"Text15", "Text23", "Text36", "Text37", "Text38"},
    {"Text16", "Text24", "Text39", "Text40", "Text41"},  {"Text17", "Text25", "Text42", "Text43", "Text44"},
    {"Text18", "Text26", "Text45", "Text46", "Text47"},  {"Text19", "Text27", "Text48", "Text49", "Text50"},
    {"Text20", "Text28", "Text51", "Text52", "Text53"},  {"Text21", "Text29", "Text54", "Text55", "Text56"},
};

constexpr Status Statuses[] = {{"Check2", "Paid"}, {"Check3", "PartialPayment"}, {"Check4", "UnPaid"}};

// The card check: from the rightmost digit, every second digit is doubled, with 9 taken off any
// result over 9, and the total must end in 0. For example, "79927398713" sums to 70 and passes.
bool luhn(const QString& digits)
{
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - u'0';
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

} // namespace

std::span<const Box> boxes()
{
    return Boxes;
}

const LineBoxes& line(int n)
{
    // n counts from 1, so line(1) is Lines[0].
    return Lines[n - 1];
}

std::span<const Status> statuses()
{
    return Statuses;
}

QString numberInUseText(const QString& number)
{
    return QStringLiteral("Invoice number (") + number
           + QStringLiteral(") is already used by another invoice. Enter a number that no other invoice has.");
}

QString phoneLeft(const QString& phone)
{
    const QString t = phone.trimmed();
    // Only ASCII digits match, so "123 4567" with a blank is returned as typed, trimmed. "1234567"
    // becomes "123-4567", and "0123456789" becomes "012-345-6789".
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(t).hasMatch())
        return t;
    if (t.size() == 7)
        return t.left(3) + u'-' + t.mid(3);
    if (t.size() == 10)
        return t.left(3) + u'-' + t.mid(3, 3) + u'-' + t.mid(6);
    return t;
}

QString improperDateText()
{
    return DocumentRules::improperDateText(QStringLiteral("Invoice"));
}

QString paymentNumberLeft(const QString& text)
{
    const QString t = text.trimmed();
    QString digits;
    // Digits are collected, while blanks and dashes are skipped. Any other character returns the
    // trimmed text unchanged.
    for (QChar c : t) {
        if (c.isDigit())
            digits += c;
        else if (c != u' ' && c != u'-')
            return t;
    }
    // Fewer than 13 or more than 19 digits, or a failed check, leaves the text as typed.
    if (digits.size() < 13 || digits.size() > 19 || !luhn(digits))
        return t;
    QString masked = t;
    int seen = 0;
    // Every digit but the last four becomes "*", and blanks and dashes stay where they are. For
    // example, 16 digits typed in groups of four come out as "**** **** **** " followed by the
    // last four digits.
    const qsizetype keep = digits.size() - 4;
    for (QChar& c : masked) {
        if (c.isDigit() && seen++ < keep)
            c = u'*';
    }
    return masked;
}

const QStringList& termsCaptions()
{
    // The order matters: the printed page accepts only the first nine captions, so "None" must
    // stay last.
    static const QStringList captions{QStringLiteral("Net 30"), QStringLiteral("Cash"), QStringLiteral("Master Card"),
                                      QStringLiteral("Discover"), QStringLiteral("2% 10, Net 30"), QStringLiteral("C.O.D"),
                                      QStringLiteral("Visa"), QStringLiteral("Amex"), QStringLiteral("Check"),
                                      QStringLiteral("None")};
    return captions;
}

} // namespace InvoiceRecord
