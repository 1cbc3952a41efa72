#include "platform/ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const char* const ValueLabel = "twValueLabel";

class NamedComboBox final : public QAccessibleWidget
{
public:
    explicit NamedComboBox(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = box()->isEditable();
        s.expandable = true;
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

class FigureLabel final : public QAccessibleWidget
{
public:
    explicit FigureLabel(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// Whether the nearest Qt class the widget is made from is QWidget itself.
bool plainWidget(const QMetaObject* mo)
{
    for (; mo; mo = mo->superClass()) {
        const char* name = mo->className();
        if (name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z')
            return qstrcmp(name, "QWidget") == 0;
    }
    return false;
}

QAccessibleInterface* factory(const QString& key, QObject* object)
{
    // Asked for the object's own class only, so Qt's interface stays for everything else.
    if (!object || !object->isWidgetType() || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->accessibleName().isEmpty())
        return new NamedComboBox(box);
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(ValueLabel).toBool())
        return new FigureLabel(label);
    if (widget->isWindow() && plainWidget(widget->metaObject()))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// An interface Qt made before the name was given (a widget queried while it was built) is
// dropped, so that the next query makes the one that reads the name.
template <class Ours>
void forgetOtherInterface(QWidget* widget)
{
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<Ours*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

namespace Accessibility {

void install()
{
    // After the application's own factory, which is asked last-installed first.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setName(QComboBox* box, const QString& name)
{
    install();
    box->setAccessibleName(name);
    forgetOtherInterface<NamedComboBox>(box);
}

void setValueName(QLabel* figure, const QString& name)
{
    install();
    figure->setProperty(ValueLabel, true);
    figure->setAccessibleName(name);
    forgetOtherInterface<FigureLabel>(figure);
}

} // namespace Accessibility
