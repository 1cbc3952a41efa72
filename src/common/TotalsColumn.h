#pragma once

#include "common/Totals.h"

#include <array>
#include <functional>

class QLineEdit;
class QObject;
class QRadioButton;

namespace Settings {
struct Key;
}

// The money column of a window's boxes bound to the Totals rules: the invoice and the
// purchase-order windows name their boxes, this does what recomputing and leaving them does.
// Computed texts are written with the boxes' signals blocked, so a write is no new trigger.
class TotalsColumn final
{
public:
    struct LineBoxes
    {
        QLineEdit* quantity = nullptr;
        QLineEdit* unitPrice = nullptr;
        QLineEdit* extended = nullptr;
    };
    struct Boxes
    {
        std::array<LineBoxes, 10> lines;
        QLineEdit* subtotal = nullptr;
        QLineEdit* discount = nullptr;
        QLineEdit* netSubtotal = nullptr;
        QLineEdit* shipping = nullptr;
        QLineEdit* salesTax = nullptr;
        QLineEdit* total = nullptr;
        QLineEdit* rate = nullptr;
        QRadioButton* taxShipping = nullptr;     // "Yes"
        QRadioButton* untaxedShipping = nullptr; // "No"; neither selected leaves a typed tax
    };

    // storedRate: the window's rate setting, what a refused rate gives way to.
    TotalsColumn(const Boxes& boxes, const Settings::Key& storedRate);

    // Every input of the totals (the extended amounts, discount, shipping, tax and rate) runs
    // `recompute` when its text changes, typed or written by the program.
    void onInputChanged(QObject* context, const std::function<void()>& recompute) const;
    // fncTotals: the subtotal, net subtotal, sales tax and total from the boxes as they stand.
    void recompute() const;

    // Leaving a box: the rule of a quantity, unit price, discount, shipping or rate box, with
    // its message. False when the box is none of these.
    bool left(QLineEdit* box) const;
    // The rate spinner's step of 0.1.
    void stepRate(bool up) const;
    // Closing the window: a rate that is a number is kept as the stored rate.
    void keepRate() const;

private:
    void lineLeft(const LineBoxes& line) const;
    void rateLeft() const;

    Boxes m_boxes;
    const Settings::Key* m_storedRate;
    mutable bool m_saidTooLarge = false;   // the column was beyond what an amount holds at the last recompute
};
