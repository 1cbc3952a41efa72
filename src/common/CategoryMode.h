#pragma once

#include <QString>

// Whether the main window's category box holds a category from the list or, in Address mode,
// the customer's address. The installation keeps the mode in the CategoryAddress setting; the
// categories window's Edit menu switches it, only in single-property mode.
namespace CategoryMode {

enum class Mode { Category, Address };

// The stored value: "Category" is Category mode; any other text is Address mode.
Mode fromSetting(const QString& value);
QString settingValue(Mode mode);          // "Category" or "Address"
QString labelCaption(Mode mode);          // the main window's LabelMainArray_16
QString categoryToolTip(Mode mode);       // "Add any Category here" / "Add any Address here"
QString menuCaption(Mode mode);           // the switch offers the other mode: "Change To Address Mode" in Category mode

struct Switch
{
    bool changed = false;
    Mode mode = Mode::Category;   // the mode now in force
    QString notice;               // shown instead, in multiple-property mode
    QString noticeTitle;
};

// The menu's click. In single-property mode it stores and returns the other mode; in
// multiple-property mode nothing changes and the notice says where the mode is set.
Switch toggle(Mode current, bool multipleProperty);

} // namespace CategoryMode
