#pragma once

#include "common/printing/PageForm.h"

#include <QPageLayout>
#include <QString>

// A No. 10 business envelope (9 1/2 by 4 1/8 inches, fed landscape) as a drawn page: the return
// address in the top-left corner and the delivery address in the middle, with no bar code or
// other marks. The invoice window and the deposit statement print their envelopes with it.
namespace EnvelopePage {

inline constexpr int WidthTwips = 13680;    // 9.5 in
inline constexpr int HeightTwips = 5940;    // 4.125 in

// The lines joined by CR LF: name, address, and "city, ST  zip" (two blanks before the zip).
QString returnAddress(const QString& name, const QString& address, const QString& city, const QString& state,
                      const QString& zip);
// The customer's block; the second address line only when it is not empty.
QString deliveryAddress(const QString& name, const QString& address1, const QString& address2, const QString& city,
                        const QString& state, const QString& zip);

// The page, with labels "ReturnAddress" and "DeliveryAddress".
PageForm build(const QString& returnAddress, const QString& deliveryAddress);

// The paper a printer takes for it: No. 10, landscape, no margins.
QPageLayout pageLayout();

} // namespace EnvelopePage
