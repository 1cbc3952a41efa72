#pragma once

class Form1;
class MainContext;
struct WorkOrder;

// The invoice part of a new main window: the invoice window behind "Invoice && Price Quote
// Tallix" and "Create Invoice From Current Work Order", its printer dialog, headings and logo
// windows, and the captions of its four lists.
void installInvoiceCommands(Form1& main);

// "Create Invoice From Current Work Order": the invoice window, a new invoice in it unless one is
// being typed, and the four values of `order`, the one shown on the main window.
void mnuCreateInvoice_Click(MainContext& main, const WorkOrder& order);
