/*
 * Fills the knowledge base in an installation folder's work.mdb with seeded, reproducible
 * maintenance articles. generate lays the folder out and refuses a negative count or a database
 * that already holds articles. It then inserts every article inside one write transaction that is
 * committed at the end. All randomness comes from one generator, drawn in a fixed order, so the
 * same seed and count give the same rows; only the add dates move, since they count back from
 * today.
 */
#include "ArticleGenerator.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "shell/InstallFolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>

namespace ArticleGenerator {

void generate(const ArticleGeneratorOptions& o)
{
    // Checked before the folder is made, so a negative count leaves the disk untouched.
    if (o.count < 0)
        raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("The number of articles cannot be negative."));
    InstallFolderOptions install;
    install.folder = o.folder;
    install.adminName = QStringLiteral("ADMIN");
    install.adminPassword = QStringLiteral("BENCH");
    InstallFolder::make(install);

    Database db;
    db.open(QDir(o.folder).filePath(QStringLiteral("work.mdb")));
    // Any existing row refuses the folder, so one run's articles never mix with those of another
    // seed or count.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM KnowledgeBase")).toInt() > 0)
        raiseVbError(VbError::PathFileAccess, QStringLiteral("%1 already holds articles; give an empty folder.").arg(db.path()));

    const QStringList categories{"Plumbing", "HVAC", "Electrical", "Roofing", "Appliances", "Grounds", "Painting", "Pest Control",
                                 "Locks and Keys", "Fire Safety", "Elevators", "Pools"};
    const QStringList things{"boiler", "water heater", "furnace", "thermostat", "garbage disposal", "dishwasher", "smoke detector",
                             "breaker panel", "gutter", "sump pump", "door closer", "window seal", "ceiling fan", "toilet", "faucet"};
    const QStringList verbs{"Replacing", "Resetting", "Inspecting", "Cleaning", "Adjusting", "Repairing", "Winterizing", "Testing"};
    const QStringList words{"Turn off the supply before you start.", "Check the shut-off valve first and note its position.",
                            "Use the manufacturer's part where one is listed.", "Tenants must be told a day ahead.",
                            "Log the serial number in the work order.", "Wear gloves and eye protection.",
                            "Photograph the fitting before it is taken apart.", "Torque the nuts by hand, then a quarter turn.",
                            "Flush the line for two minutes afterwards.", "Don't reuse old gaskets or washers.",
                            "Ask the office for the spare key of the mechanical room.", "Test the unit through one full cycle."};

    QRandomGenerator random(o.seed);
    // A uniform pick from a non-empty list; each call advances the shared generator, so reordering
    // calls changes every later article for a given seed.
    const auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(quint32(list.size())))); };
    // Appends whole sentences until the target is reached, so a body can overshoot by one sentence
    // and its separator; about one separator in five is a line break.
    const auto fill = [&](QString& body, qsizetype target) {
        while (body.size() < target) {
            body += pick(words);
            body += random.bounded(5u) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
        }
    };
    const QDate today = Clock::today();
    Database::WriteTransaction transaction(db);
    for (int i = 0; i < o.count; ++i) {
        const QString thing = pick(things);
        QString body;
        // The target length lies between 300 and 2999 characters.
        fill(body, 300 + int(random.bounded(2700u)));
        if (random.bounded(1000u) == 0)
            body += QStringLiteral(" Coat the threads with %1 paste.").arg(QLatin1String(RareWord));
        // A braced list evaluates left to right, so the verb, category and date draws happen in
        // that order; the number after "#" runs from 1, and the date lies 0 to 3649 days before
        // today.
        db.exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"),
                QVariantList{QString(pick(verbs) + u' ' + thing + QStringLiteral(" #") + QString::number(i + 1)), pick(categories),
                             today.addDays(-qint64(random.bounded(3650u))).toString(Qt::ISODate), body});
    }
    if (o.longMegabytes > 0) {
        QString body;
        // The extra 100 covers fill's overshoot past the target, so the buffer need not grow near
        // the end.
        body.reserve(qsizetype(o.longMegabytes) * 1024 * 1024 + 100);
        fill(body, qsizetype(o.longMegabytes) * 1024 * 1024);
        const QString insert = QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)");
        db.exec(insert, QVariantList{QString::fromLatin1(LongSubject), categories.first(), today.toString(Qt::ISODate), body});
        // The same sentences with every line break folded into a blank, so the second long article
        // is one paragraph, slightly shorter than the first.
        body.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        db.exec(insert, QVariantList{QString::fromLatin1(LongParagraphSubject), categories.first(), today.toString(Qt::ISODate), body});
    }
    transaction.commit();
}

} // namespace ArticleGenerator
