#pragma once

class Form1;

// The entry screen's attachment commands: the Insert Files menu opening Form34 over the order
// shown, the double-click on the picture indicator, and the indicator's refresh when another
// order is shown or a file was added.
void installAttachmentCommands(Form1& main);

namespace AttachmentCommands {
// The main window's picture indicator follows whether the order shown has a folder.
void fncGetCameraPicOnForm1(Form1& main);
} // namespace AttachmentCommands
