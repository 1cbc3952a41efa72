#pragma once

class Form1;

// Registers the phone book's windows and connects the main window's "Phone Book" command (F3).
void installPhoneBook(Form1& main);

// The command: the phone book when it is open already (the focus to it), else the phone book
// or, while it is locked, its password window.
void mnuContacts_Click();
