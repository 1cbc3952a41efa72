/*
 * Binds a window's money boxes to the Totals rules. recompute reads every box into a
 * Totals::Boxes, runs fncTotals and writes back only the subtotal, net subtotal, sales tax and
 * total, with signals blocked. left sends a box that lost the focus to the discount, shipping,
 * rate or line rule, writes the result with signals on, and shows that rule's message. The stored
 * rate is read through the key on each rate check and written by keepRate. m_saidTooLarge carries
 * over from one recompute to the next.
 */
#include "common/TotalsColumn.h"

#include "common/Program.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QLineEdit>
#include <QRadioButton>

using Widgets::setQuietly;

// Only a pointer to the key is kept, so the key must outlive the column; the boxes are copied as
// pointers and the widgets are not owned.
TotalsColumn::TotalsColumn(const Boxes& boxes, const Settings::Key& storedRate)
    : m_boxes(boxes)
    , m_storedRate(&storedRate)
{
}

void TotalsColumn::onInputChanged(QObject* context, const std::function<void()>& recompute) const
{
    // Quantity and price boxes are not connected: they reach the totals through the extended
    // amount that lineLeft writes.
    for (const LineBoxes& l : m_boxes.lines)
        QObject::connect(l.extended, &QLineEdit::textChanged, context, recompute);
    for (QLineEdit* b : {m_boxes.discount, m_boxes.shipping, m_boxes.salesTax, m_boxes.rate})
        QObject::connect(b, &QLineEdit::textChanged, context, recompute);
}

void TotalsColumn::recompute() const
{
    Totals::Boxes b;
    // lines and extended both hold ten entries, so the index stays in range.
    for (size_t i = 0; i < m_boxes.lines.size(); ++i)
        b.extended[i] = m_boxes.lines[i].extended->text();
    b.subtotal = m_boxes.subtotal->text();
    b.discount = m_boxes.discount->text();
    b.netSubtotal = m_boxes.netSubtotal->text();
    b.shipping = m_boxes.shipping->text();
    b.salesTax = m_boxes.salesTax->text();
    b.total = m_boxes.total->text();
    b.rate = m_boxes.rate->text();
    // Yes is tested first; with neither radio button checked the column computes as Neither.
    b.taxShipping = m_boxes.taxShipping->isChecked()       ? Totals::TaxShipping::Yes
                    : m_boxes.untaxedShipping->isChecked() ? Totals::TaxShipping::No
                                                           : Totals::TaxShipping::Neither;
    // fncTotals works on a copy; the input boxes (discount, shipping, rate, the extended amounts)
    // are never rewritten here.
    const Totals::Boxes out = Totals::fncTotals(b);
    setQuietly(m_boxes.subtotal, out.subtotal);
    setQuietly(m_boxes.netSubtotal, out.netSubtotal);
    setQuietly(m_boxes.salesTax, out.salesTax);
    setQuietly(m_boxes.total, out.total);
    // Said once as the column goes beyond what an amount holds, not at each key after.
    if (out.tooLarge && !m_saidTooLarge)
        Dialogs::instance().msgBox(Totals::unreadableAmountText(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
    // Cleared once the column fits again, so a later overflow is reported again.
    m_saidTooLarge = out.tooLarge;
}

bool TotalsColumn::left(QLineEdit* box) const
{
    if (box == m_boxes.discount) {
        const Totals::DiscountOutcome out = Totals::discountLeft(box->text(), m_boxes.subtotal->text());
        // A plain setText, so the new discount fires textChanged and, once onInputChanged is
        // connected, a recompute.
        box->setText(out.text);
        if (out.unreadable)
            Dialogs::instance().msgBox(Totals::unreadableAmountText(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
        if (out.aboveSubtotal)
            Dialogs::instance().msgBox(Totals::discountAboveText(), MsgButtons::OKOnly, MsgIcon::Information, Totals::discountAboveTitle());
        return true;
    }
    if (box == m_boxes.shipping) {
        // Tested on the typed text, because shippingLeft may empty it and the reason would be
        // lost.
        const bool unreadable = Totals::unreadableAmount(box->text());
        box->setText(Totals::shippingLeft(box->text()));
        if (unreadable)
            Dialogs::instance().msgBox(Totals::unreadableAmountText(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
        return true;
    }
    if (box == m_boxes.rate) {
        rateLeft();
        return true;
    }
    for (const LineBoxes& l : m_boxes.lines) {
        if (box == l.quantity) {
            // The trimmed quantity is written first, so lineLeft reads it and the box shows it.
            box->setText(box->text().trimmed());
            lineLeft(l);
            return true;
        }
        if (box == l.unitPrice) {
            lineLeft(l);
            return true;
        }
    }
    return false;
}

void TotalsColumn::lineLeft(const LineBoxes& l) const
{
    // The current extended text goes in too, since Totals::lineLeft may keep it.
    const Totals::LineOutcome out = Totals::lineLeft({l.quantity->text(), l.unitPrice->text(), l.extended->text()});
    l.quantity->setText(out.line.quantity);
    l.unitPrice->setText(out.line.unitPrice);
    // Written with signals on, so a changed extended amount triggers the recompute.
    l.extended->setText(out.line.extended);
    switch (out.fault) {
    case Totals::LineFault::None:
        return;
    case Totals::LineFault::Amount:
        Dialogs::instance().msgBox(Totals::unreadableAmountText(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
        (out.line.unitPrice.isEmpty() ? l.unitPrice : l.quantity)->setFocus();
        return;
    case Totals::LineFault::Quantity:
    case Totals::LineFault::UnitPrice:
        Dialogs::instance().msgBox(Totals::nonNumericText(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
        (out.fault == Totals::LineFault::Quantity ? l.quantity : l.unitPrice)->setFocus();
        return;
    }
}

void TotalsColumn::rateLeft() const
{
    const Totals::RateOutcome out = Totals::rateLeft(m_boxes.rate->text(), Settings::get(*m_storedRate));
    m_boxes.rate->setText(out.text);
    if (out.fault != Totals::RateFault::None) {
        // The box already holds the stored rate when the message shows.
        const QString text = out.fault == Totals::RateFault::BelowZero ? Totals::rateBelowZeroText() : Totals::rateNotNumberText();
        Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, Program::title());
    }
}

void TotalsColumn::stepRate(bool up) const
{
    const Totals::RateOutcome out = Totals::rateStepped(m_boxes.rate->text(), up, Settings::get(*m_storedRate));
    m_boxes.rate->setText(out.text);
    // Only a rate stepped below zero is reported; any other outcome is written without a message.
    if (out.fault == Totals::RateFault::BelowZero)
        Dialogs::instance().msgBox(Totals::rateBelowZeroText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::title());
}

void TotalsColumn::keepRate() const
{
    // Trimmed before the test, so the setting never holds surrounding blanks.
    const QString rate = m_boxes.rate->text().trimmed();
    if (Totals::isStorableRate(rate))
        Settings::put(*m_storedRate, rate);
}
