#pragma once

#include "common/printing/PageForm.h"
#include "platform/ui/Printing.h"

#include <QList>
#include <QPageLayout>
#include <QString>

#include <optional>

// One print job of drawn pages on the current printer (or into job.outputFile as PDF), on
// `paper` when given (edge to edge). Raises VbError 482 when there is no printer or the job fails.
void printForms(const Printing::PrintJob& job, const QList<PageForm>& forms, const std::optional<QPageLayout>& paper = std::nullopt);

// The No. 10 envelope from the company's stored address to another, as the invoice window and
// the deposit statement print it.
namespace EnvelopePrint {

enum class Outcome {
    NoCompany,         // the company was never set up: said, nothing printed
    NoWordProcessor,   // said, nothing printed
    Cancelled,         // the question was answered Cancel
    Printed,
    Failed,            // the printer failed: said
};

// The steps in order: the company set up, the document engine present, the question with the
// current printer's name, then the envelope. Every step that stops says why, except Cancel.
Outcome print(const QString& deliveryAddress);

} // namespace EnvelopePrint
