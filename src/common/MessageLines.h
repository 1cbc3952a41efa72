#pragma once

#include <array>

class QLineEdit;

namespace Settings {
struct Key;
}

// The four message lines a printed invoice or purchase order ends with. In multiple-property
// mode the boxes show the current property's lines, which the property editor keeps; otherwise
// the window's own lines, stored as each box is left.
class MessageLines final
{
public:
    using Keys = std::array<const Settings::Key*, 4>;

    MessageLines(const std::array<QLineEdit*, 4>& boxes, const Keys& own, const Keys& property);

    // Fills the boxes and gives them their tips.
    void load(bool multipleProperty) const;
    // Leaving a box: trimmed, and stored unless the property's lines are shown. False when the
    // box is none of the four.
    bool left(QLineEdit* box, bool multipleProperty) const;

private:
    std::array<QLineEdit*, 4> m_boxes;
    Keys m_own;
    Keys m_property;
};
