/*
 * Binds four line edits to two parallel arrays of four setting keys, matched by index, and picks
 * the array by the multiple-property flag on each call.
 */
#include "common/MessageLines.h"

#include "platform/Settings.h"

#include <QLineEdit>

MessageLines::MessageLines(const std::array<QLineEdit*, 4>& boxes, const Keys& own, const Keys& property)
    : m_boxes(boxes)
    , m_own(own)
    , m_property(property)
{
    // Four lines under one caption: each its own name for a screen reader.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setAccessibleName(QStringLiteral("Message Line %1").arg(i + 1));
}

void MessageLines::load(bool multipleProperty) const
{
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* b = m_boxes[i];
        // Both key arrays are dereferenced by index, so every entry must point at a key.
        b->setText(Settings::get(multipleProperty ? *m_property[i] : *m_own[i]));
        b->setCursorPosition(0);   // a line longer than its box shows its start
        const QString tip = QStringLiteral("Message Line %1 - Can Be Left Blank").arg(i + 1);
        b->setToolTip(multipleProperty
                          ? tip + QStringLiteral(". To save changes go to Create & Edit Company/Property Information under Properties")
                          : tip);
    }
}

bool MessageLines::left(QLineEdit* box, bool multipleProperty) const
{
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (box != m_boxes[i])
            continue;
        box->setText(box->text().trimmed());
        box->setCursorPosition(0);
        // With a property's lines shown, the trimmed text stays only on screen.
        if (!multipleProperty)
            Settings::put(*m_own[i], box->text());
        return true;
    }
    // False lets the caller pass any box it handles and treat the others its own way.
    return false;
}
