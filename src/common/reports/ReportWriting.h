#pragma once

#include "platform/RunningWork.h"

#include <QObject>

#include <functional>

class ReportTextView;

// A report being written while its viewer already shows the start of it. The writer lets the
// window system's events through at its steps, in this thread, with the user's input held back
// until the end; timers still fire meanwhile. Whatever would pull the report file, its window or
// the connection away waits for the end (the exit through RunningWork, the start-up steps and
// another report through active()), or has itself run after it.
class ReportWriting final
{
public:
    ReportWriting();
    ~ReportWriting();   // what was put off runs from the event loop
    ReportWriting(const ReportWriting&) = delete;
    ReportWriting& operator=(const ReportWriting&) = delete;

    static bool active();
    // Runs `run` from the event loop once no report is being written, while `context` lives.
    static void afterwards(QObject* context, std::function<void()> run);

    // Paints and the window system's other events, and timers; not the user's input.
    static void letEventsThrough();
    // The same, until `view` has drawn its first screen (or a moment has passed: a window the
    // system never shows does not hold the writer up).
    static void letFirstScreenPaint(ReportTextView* view);

private:
    const RunningWork m_listed{QStringLiteral("report")};   // let finish: its file and viewer stay whole
};
