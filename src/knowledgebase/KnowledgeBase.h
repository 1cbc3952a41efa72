#pragma once

class Form1;
class MainContext;

namespace KnowledgeBase {

// Teaches the window registry to make the knowledge base's windows over `main`.
void registerWindows(MainContext& main);

} // namespace KnowledgeBase

// The windows and the main window's Knowledge Base menu.
void installKnowledgeBase(Form1& main);
