#pragma once

#include <QString>

class QComboBox;
class QLabel;

// What a screen reader hears beyond Qt's own accessibility: a window built on a plain QWidget
// is a window (Qt offers it as a filler), a combo box is named by its caption rather than by
// the entry it shows, and a label that shows a figure is named by the caption beside it and
// read by its figure.
namespace Accessibility {

// Once, with the application up; each function below calls it.
void install();

void setName(QComboBox* box, const QString& name);
void setValueName(QLabel* figure, const QString& name);

} // namespace Accessibility
