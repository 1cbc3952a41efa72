#include "shell/Form1Wiring.h"

#include "shell/Form1.h"

// (report viewer include)
// (screening menus include)
// (work-order printing include)

void wireForm1(Form1& main)
{
    // (report viewer)
    // (screening menus)
    // (work-order printing)
    (void)main;
}
