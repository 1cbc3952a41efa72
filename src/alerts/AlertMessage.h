#pragma once

#include <QString>

// The text and title of one message box of the start-up checks (information icon, OK).
struct AlertMessage
{
    QString text;
    QString title;
};
