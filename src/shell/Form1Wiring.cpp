#include "shell/Form1Wiring.h"

#include "shell/Form1.h"

// (report viewer include)
#include "reports/PrintWorkOrder.h"

// (screening menus include)

void wireForm1(Form1& main)
{
    // (report viewer)
    PrintWorkOrder::wire(main);
    (void)main;
}
