/*
 * Runs the company-information wizard, a chain of input boxes that each edit one company setting
 * and write the answer both to the settings store and to the matching string on the main window.
 * Each question is a Step row pairing a settings key with a Form1 member, its prompt texts, an
 * upper-case flag and a length limit. ask builds the prompt, kept normalises the answer and store
 * writes it to both places. run goes through the name, the work order message, three security
 * deposit lines and then the address rows, in that order.
 */
#include "shell/CompanyWizard.h"

#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QAction>

namespace {

// Two line breaks, putting a blank line between the instruction and the "Current ... = " line in
// every prompt.
const QString Crlf2 = QStringLiteral("\r\n\r\n");

// One wizard question. The settings key and the Form1 member are written together by store, so the
// window and the store hold the same value.
struct Step {
    const Settings::Key* key;
    QString Form1::*member;
    const char* title;
    const char* instruction;
    const char* label;
    bool upper;
    int limit;   // 0: no limit
};

// Appended to every deposit step's instruction. The single-space hint works because the deposit
// loop skips only a truly empty answer and trims afterwards, so " " clears the line.
const char* const DepositLast =
    " This message prints out at the bottom of the Security Deposit Transmittal Report and only shows up if there is money being "
    "taken from the security deposit. If any line is not needed leave blank and click OK so it won't print. If you need to delete "
    "this entry press the space button once on your keyboard while the text box has focus then press ok. Only a Maximum of 120 "
    "characters including spaces will be saved for this line.";

// The name is upper-cased and cut to 40 characters by kept.
const Step NameStep{&CommonKeys::CompanyName, &Form1::strCompanyName, "Enter Company Name",
                    "Please Input Company Name. This information will appear in the title bar of Velmora Software and print out on all "
                    "reports including the Work Order, Security Deposit Transmittal Report, and Three Day Letter. Please don't add any "
                    "other characters just Company name. Only a Maximum of 40 characters including spaces will be saved.",
                    "Current Company Name = ", true, 40};

const Step MessageStep{&CommonKeys::WorkOrderMessage, &Form1::strWorkOrderMessage, "Enter Work Order Message",
                       "Please input a message for the Customer/Resident.  This message prints out at the bottom of the Work Order "
                       "(Resident Section). Only a Maximum of 400 characters including spaces will be saved.",
                       "Current Work Order Message = ", false, 400};

// These rows bypass kept: their answers are trimmed and cut to 120 characters but never
// upper-cased, and the row flag is false anyway.
const Step DepositSteps[] = {
    {&CommonKeys::DepositLine1, &Form1::strSecurityDepositMessageLine1, "Enter Security Deposit Transmittal Message 1 of 3",
     "Please input a legal message for the bottom of the Security Deposit Transmittal. Your type of company may not need this. If not "
     "click cancel. This will be line one of three.",
     "Current Message = ", false, 120},
    {&CommonKeys::DepositLine2, &Form1::strSecurityDepositMessageLine2, "Enter Security Deposit Transmittal Message 2 of 3",
     "Please input a legal message for the bottom of the Security Deposit Transmittal. This will be line two of three.",
     "Current Message = ", false, 120},
    {&CommonKeys::DepositLine3, &Form1::strSecurityDepositMessageLine3, "Enter Security Deposit Transmittal Message 3 of 3",
     "Please input a legal message for the bottom of the Security Deposit Transmittal. This will be line three of three.",
     "Current Message = ", false, 120},
};

// Substituted for the %1 placeholder in every address step's instruction.
const char* const ReportsAndLetter = " This information will appear on the Security Deposit Transmittal Report, and Three Day Letter.";

// Asked in this order. State full name and county have limit 0, so kept never cuts them.
const Step AddressSteps[] = {
    {&CommonKeys::CompanyAddress, &Form1::strCompanyAddress, "Enter Company Address",
     "Please Input Company Address. Don't input the city, or state, you will be asked for that information next.%1 Only a Maximum of "
     "60 characters including spaces will be saved. Please don't add any other characters just Company Address.",
     "Current Company Address = ", true, 60},
    {&CommonKeys::CompanyCity, &Form1::strCompanyCity, "Enter Company City",
     "Please Input Company City.%1 Only a Maximum of 35 characters including spaces will be saved. Please don't add any other "
     "characters just Company City.",
     "Current Company City = ", true, 35},
    {&CommonKeys::CompanyState, &Form1::strCompanyState, "Enter Company States Abbreviation",
     "Please Input Company States abbreviation.%1 Only a Maximum of 2 characters will be saved. Please don't add any other characters "
     "just Company State abbreviation.",
     "Current Company State Abbreviation = ", true, 2},
    {&CommonKeys::CompanyStateFull, &Form1::strCompanyStateFull, "Enter Company State Full",
     "Please Input Company State Full Name.%1 Please don't add any other characters just company State full name.",
     "Current Company State = ", true, 0},
    {&CommonKeys::CompanyCounty, &Form1::strCompanyCounty, "Enter Company County",
     "Please Input Company County without the word County.%1 Please don't add any other characters just company County.",
     "Current Company County = ", true, 0},
    {&CommonKeys::CompanyZip, &Form1::strCompanyZip, "Enter Company Zip Code",
     "Please Input Company Zip. Input only the first five numbers.%1 Only a Maximum of 5 characters will be saved. Please don't add "
     "any other characters just company Zip.",
     "Current Company Zip = ", true, 5},
    {&CommonKeys::CompanyPhone, &Form1::strCompanyPhone, "Enter Company Phone Number",
     "Please Input Company Phone in format (###) ###-#### or ###-###-####.%1 Only a Maximum of 14 characters including spaces will be "
     "saved. Please don't add any other characters just company Phone.",
     "Current Company Phone = ", true, 14},
    {&CommonKeys::CompanyFax, &Form1::strCompanyFax, "Enter Company Fax Number",
     "Please Input Company Fax in format (###) ###-#### or ###-###-####.%1 Only a Maximum of 14 characters including spaces will be "
     "saved. Please don't add any other characters just company Phone.",
     "Current Company Fax = ", true, 14},
};

// The prompt is the instruction, a blank line, then the label followed by the current value, so
// the user sees what is stored. The step title becomes the box caption.
QString ask(const Step& step, const QString& instruction, const QString& current)
{
    return Dialogs::instance().inputBox(instruction + Crlf2 + QString::fromLatin1(step.label) + current,
                                        QString::fromLatin1(step.title));
}

// Writes the settings store first, then the main window's member through the pointer-to-member, so
// later screens read the new value without reloading.
void store(Form1& main, const Step& step, const QString& value)
{
    Settings::put(*step.key, value);
    main.*step.member = value;
}

// The answer as the step keeps it: trimmed, upper-cased where it asks, cut to its limit.
QString kept(const Step& step, const QString& answer)
{
    // Worked example for the state step: " florida " trims to "florida", upper-cases to "FLORIDA",
    // and left(2) gives "FL". A blank or all-space answer comes out empty, and run then leaves the
    // stored value alone.
    QString value = answer.trimmed();
    if (step.upper)
        value = value.toUpper();
    return step.limit > 0 ? value.left(step.limit) : value;
}

} // namespace

// Parented to the main window, so the window owns and deletes the wizard. Without an
// mnuCompanyInfo action nothing is connected and the wizard stays inert.
CompanyWizard::CompanyWizard(Form1& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("CompanyWizard"));
    if (QAction* a = main.action(QStringLiteral("mnuCompanyInfo")))
        connect(a, &QAction::triggered, this, &CompanyWizard::mnuCompanyInfo_Click);
}

void CompanyWizard::mnuCompanyInfo_Click()
{
    // The menu item edits the property rows in multiple-property mode, the one company otherwise.
    if (m_main.isMultipleProperty()) {
        WindowRegistry& registry = WindowRegistry::instance();
        // The Form22 window is unloaded before Form21 is shown.
        registry.unload(QStringLiteral("Form22"));
        registry.show(QStringLiteral("Form21"));
    } else {
        run();
    }
}

void CompanyWizard::run()
{
    Dialogs& dialogs = Dialogs::instance();
    const MsgAnswer go = dialogs.msgBox(
        QStringLiteral("You will now be asked a series of questions about your Company. This information will be used on all reports "
                       "and is "
                       "required. Please read each question carefully. This will only need to be done once on each computer, and only "
                       "takes a couple of minutes."),
        MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Enter Company/Owner Information Wizard"));
    // Any answer other than OK ends the wizard before any question, returning focus just as the
    // normal finish does.
    if (go != MsgAnswer::vbOK) {
        m_main.focusSink();
        return;
    }

    // The current name is shown as the default, but kept still applies to whatever comes back.
    const QString name = kept(NameStep, ask(NameStep, QString::fromLatin1(NameStep.instruction), m_main.strCompanyName));
    // An empty result keeps the old name, and the title captions are refreshed only when a new
    // name was stored.
    if (!name.isEmpty()) {
        store(m_main, NameStep, name);
        m_main.applyCompanyCaptions();
    }

    const QString message = kept(MessageStep, ask(MessageStep, QString::fromLatin1(MessageStep.instruction), m_main.strWorkOrderMessage));
    if (!message.isEmpty())
        store(m_main, MessageStep, message);

    // Reloads the three deposit lines from the settings store so the prompts show what is actually
    // saved, not whatever the window last held.
    for (const Step& step : DepositSteps)
        m_main.*step.member = Settings::get(*step.key);
    dialogs.msgBox(
        QStringLiteral("You will now be asked to input the legal message that will appear at the bottom of the Security Deposit "
                       "Transmittal "
                       "Report. Your type of company may not need this. If not click cancel on the three windows that ask for this "
                       "information. You will be asked to input three different lines so you can customize the format. After the three "
                       "lines print your address will be printed. If any of the lines are not needed leave them blank and they won't "
                       "print. If your unsure leave blank. This legal message is required in most states when any of the Security "
                       "Deposit is being taken. If no money is being taken from Security Deposit no message will be printed except for "
                       "your address. Click OK For an example of a Florida legal disclaimer."),
        MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Security Deposit Transmittal Report Legal Message"));
    // QChar 0x00A7 is the section sign placed before the statute number in the example text.
    dialogs.msgBox(QStringLiteral("This notice is sent as required by ") + QChar(0x00A7) +
                       QStringLiteral(" 83.49(3), Florida Statutes. You are hereby notified that you must object in writing to this "
                                      "deduction from your Security Deposit within 15 days from the time you receive this notice or I "
                                      "will be authorized to deduct this claim from your Security Deposit."),
                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Security Deposit Transmittal Report Legal Example Message"));
    // Unlike the other steps, these lines can be cleared: a single space or the word "empty"
    // stores an empty string. An untouched empty answer leaves the line unchanged.
    for (const Step& step : DepositSteps) {
        const QString answer = ask(step, QString::fromLatin1(step.instruction) + QString::fromLatin1(DepositLast), m_main.*step.member);
        if (answer.isEmpty())
            continue;   // nothing typed, or Cancel: the line stays
        const QString line = answer.trimmed();
        // "empty" is matched after trimming and is case-sensitive; any other text is cut to 120
        // characters.
        store(m_main, step, line == QLatin1String("empty") ? QString() : line.left(step.limit));
    }

    for (const Step& step : AddressSteps) {
        // The shared sentence is filled into each instruction's %1 before the prompt is built.
        const QString instruction = QString::fromLatin1(step.instruction).arg(QString::fromLatin1(ReportsAndLetter));
        const QString value = kept(step, ask(step, instruction, m_main.*step.member));
        // As with the name, an answer that trims to nothing leaves the stored value as it was, so
        // address fields cannot be blanked here.
        if (!value.isEmpty())
            store(m_main, step, value);
    }
    // Both exits of run hand focus back through focusSink.
    m_main.focusSink();
}

void installCompanyWizard(Form1& main)
{
    // Looks only at direct children of the main window, so repeated calls keep at most one wizard
    // and one menu connection.
    if (!main.findChild<CompanyWizard*>(QString(), Qt::FindDirectChildrenOnly))
        new CompanyWizard(main);
}
