#include "common/printing/EnvelopePage.h"

#include <QPageSize>

namespace EnvelopePage {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Half an inch from the edges, where envelope printers still put ink.
constexpr int Margin = 720;
// The delivery block starts a little left of the middle and reaches the right margin: 5 3/4
// inches, where a line of 50 characters of 12 points fits whole.
constexpr int DeliveryLeft = 4680;
constexpr int DeliveryWidth = WidthTwips - Margin - DeliveryLeft;
constexpr int DeliveryHeight = 1800;

} // namespace

QString returnAddress(const QString& name, const QString& address, const QString& city, const QString& state,
                      const QString& zip)
{
    return name + CrLf + address + CrLf + city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip;
}

QString deliveryAddress(const QString& name, const QString& address1, const QString& address2, const QString& city,
                        const QString& state, const QString& zip)
{
    QString text = name + CrLf + address1 + CrLf;
    if (!address2.isEmpty())
        text += address2 + CrLf;
    return text + city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip;
}

PageForm build(const QString& returnText, const QString& deliveryText)
{
    PageForm form(WidthTwips, HeightTwips);
    PageLabel from;
    from.name = QStringLiteral("ReturnAddress");
    from.rect = QRect(Margin, Margin / 2, WidthTwips / 2 - Margin, 1200);
    from.text = returnText;
    from.pointSize = 10;
    from.wordWrap = false;
    form.add(from);

    PageLabel to;
    to.name = QStringLiteral("DeliveryAddress");
    to.rect = QRect(DeliveryLeft, (HeightTwips - DeliveryHeight) / 2, DeliveryWidth, DeliveryHeight);
    to.text = deliveryText;
    to.pointSize = 12;
    to.wordWrap = false;
    form.add(to);
    return form;
}

QPageLayout pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::Envelope10), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

} // namespace EnvelopePage
