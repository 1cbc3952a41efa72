#pragma once

#include <QObject>

class Form1;

// "Edit Company/Property Information": the chain of input boxes that sets the company identity
// in single-property mode. In multiple-property mode each property row carries these values,
// so the same menu opens the properties editor instead.
class CompanyWizard final : public QObject
{
    Q_OBJECT

public:
    explicit CompanyWizard(Form1& main);

    void mnuCompanyInfo_Click();
    // The chain itself; every answer is stored the moment it is given.
    void run();

private:
    Form1& m_main;
};

void installCompanyWizard(Form1& main);
