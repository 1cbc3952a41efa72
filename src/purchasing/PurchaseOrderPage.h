#pragma once

#include "common/printing/PageForm.h"
#include "platform/Money.h"

#include <QHash>
#include <QString>

#include <optional>

// The printed purchase order: one page drawn from the window's boxes as they stand, saved or not.
namespace PurchaseOrderPage {

struct Shown
{
    QHash<QString, QString> boxes;         // every box of the window by its name
    bool extraSignature = false;           // "Print Additional Signature Line"
    QString methodCaption, termsCaption;   // the captions of the shipping frames
    QString box(const char* name) const { return boxes.value(QString::fromLatin1(name)); }
};

struct Company
{
    QString name, address, city, state, zip, phone, fax;
};

inline constexpr int Width = 11700;
inline constexpr int Height = 14280;

PageForm build(const Shown& shown, const Company& company, std::optional<Money::Currency> currency);

} // namespace PurchaseOrderPage
