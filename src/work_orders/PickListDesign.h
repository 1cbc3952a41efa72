#pragma once

#include <QString>

// The five pick-list windows are one window with five designs: which file, which names, which
// texts, and which box of the main window a picked entry goes into.
enum class PickListKind { AssignedTo, SpecialInfo, TakenBy, BackCharge, UnitNumber };

struct PickListDesign
{
    const char* window;          // "Form16" ...
    const char* file;            // in the installation folder
    const char* list;            // the list box's objectName
    const char* label;           // above the list
    bool twoColumns;
    bool selectsWholeText;       // the receiving box's text is selected after a pick
    const char* listTip;
    const char* addTip;
    const char* deleteTip;
};

const PickListDesign& pickListDesign(PickListKind kind);

// The labels the texts are made of: the special-info and back-charge labels as stored, and the
// main window's unit label.
struct PickListLabels
{
    QString specialInfo;
    QString backCharge;
    QString unitLabel;
};
QString pickListCaption(PickListKind kind, const PickListLabels& labels);
QString pickListAddPrompt(PickListKind kind, const PickListLabels& labels);
QString pickListAddTitle(PickListKind kind, const PickListLabels& labels);

// Where the assigned-to list puts a picked name, by its bytWhereFrom: the workers' window's name
// boxes for 1 to 4 (only while that window is loaded), the main window's box for 5, else nowhere.
struct PickReceiver
{
    enum class Window { None, Workers, Main };
    Window window = Window::None;
    const char* box = nullptr;   // the workers' window's box; the main window's is its assigned-to box
};
PickReceiver assignedToReceiver(int bytWhereFrom);
