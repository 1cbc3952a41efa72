#include "shell/Form1Wiring.h"

#include "shell/Form1.h"

// (report viewer include)
#include "reports/ScreeningMenus.h"
#include "reports/PrintWorkOrder.h"

void wireForm1(Form1& main)
{
    // (report viewer)
    installScreeningMenus(main);
    PrintWorkOrder::wire(main);
    (void)main;
}
