/*
 * Holds the shared program state and announces changes through the ContextSignals object it owns,
 * which is created with the context and lives exactly as long. Most setters compare first and emit
 * only when the value differs, so a window that sets what is already held causes no redraw
 * elsewhere.
 */
#include "common/MainContext.h"

#include "platform/ui/WindowRegistry.h"
#include "common/Keys.h"

#include <QWidget>

MainContext::MainContext()
    : m_changes(std::make_unique<ContextSignals>())
{
}

MainContext::~MainContext() = default;

long MainContext::backgroundOf(const MainContext* main)
{
    // With no context the colour is the setting key's default read as a number, so a window opened
    // after the main window is gone still gets a colour.
    return main ? main->backgroundColor : Settings::defaultOf(CommonKeys::BackgroundColor).toLong();
}

void MainContext::setAddMode(bool on)
{
    if (m_addMode == on)
        return;
    m_addMode = on;
    Q_EMIT m_changes->addModeChanged(on);
}

void MainContext::setDateFormat(DateText::Pattern pattern)
{
    // The old pattern is read back from the text before it is overwritten, so the signal can carry
    // both the old and the new pattern.
    const DateText::Pattern before = dateFormat();
    strDateFormat = DateText::patternText(pattern);
    if (before != pattern)
        Q_EMIT m_changes->dateFormatChanged(before, pattern);
}

void MainContext::setCurrentProperty(const QString& property)
{
    if (m_currentProperty == property)
        return;
    m_currentProperty = property;
    Q_EMIT m_changes->propertyChanged(property);
}

void MainContext::setMultipleProperty(bool on)
{
    if (m_multipleProperty == on)
        return;
    m_multipleProperty = on;
    Q_EMIT m_changes->multiplePropertyChanged(on);
}

void MainContext::setReportSection(int section)
{
    // This emits on every call, even when the section is unchanged.
    bytReportSection = section;
    Q_EMIT m_changes->reportSectionChanged(section);
}

void MainContext::setAddressMode(bool on)
{
    if (m_addressMode == on)
        return;
    m_addressMode = on;
    Q_EMIT m_changes->categoryModeChanged(on);
}

void MainContext::setInkSaver(bool on)
{
    if (m_inkSaver == on)
        return;
    m_inkSaver = on;
    Q_EMIT m_changes->inkSaverChanged(on);
}

void MainContext::setCurrency(std::optional<Money::Currency> currency)
{
    if (m_currency == currency)
        return;
    m_currency = currency;
    Q_EMIT m_changes->currencyChanged();
}

QString& MainContext::labelText(LabelField field)
{
    switch (field) {
    case LabelField::UnitNumber: return strLoadUnitNumberLabel;
    case LabelField::Priority: return strPriorityWorkOrderLabel;
    case LabelField::MoveIn: return strMoveInLabel;
    case LabelField::SpecialInfo: return strSpecialInfoLabel;
    case LabelField::BackCharge: return strBackChargeLabel;
    case LabelField::Billing: return strBilling;
    case LabelField::FollowUp: break;
    }
    // FollowUp lands here, and so does any value outside the enum.
    return strFollowUp;
}
